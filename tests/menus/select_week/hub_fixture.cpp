/*
 * Brings up the Main scene for the song list tests and lets them read and tap it by object path.
 * Lookups go through At, which searches below the screen manager's object and may return null. The
 * readers turn a null into false, an empty string or a marker text, while Tap turns it into a test
 * failure. The game's state lives in singletons, so the helpers fetch it anew at each call instead
 * of keeping pointers.
 */
#include "hub_fixture.h"

#include <fstream>
#include <sstream>

#include "content/save/save_manager.h"
#include "gameplay/audio/sound_manager.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "scenes/main_scene.h"

namespace tugbeat::test::hub {

wallclock::LocalDateTime HubTest::Today() { return {2026, 12, 23, 12, 0, 0}; }

// The clock must be set before the scene loads, because the first showing of the song list stores
// the day and draws that day's hot list.
HubTest::HubTest() {
  wallclock::StartAt(Today());
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
}

Core::UISelectWeek* HubTest::hub() const {
  return screens()->FindUI<Core::UISelectWeek>(Core::UIIndex::UISelectWeek);
}

eng::GameObject* HubTest::At(const std::string& path) const {
  return screens()->gameObject().Find(path);
}

// Card(3, "imgIcon") gives "UISelectWeek/listSongs/Content/SongItem3/imgIcon"; without a part the
// path ends at the card.
std::string HubTest::Card(int i, const std::string& part) {
  std::string path = "UISelectWeek/listSongs/Content/SongItem" + std::to_string(i);
  return part.empty() ? path : path + "/" + part;
}

Core::SongItem* HubTest::CardItem(int i) const {
  eng::GameObject* go = At(Card(i));
  return go ? go->GetComponent<Core::SongItem>() : nullptr;
}

void HubTest::Tap(const std::string& path) {
  std::string why;
  // The path and the reason go into the message. The test carries on after a failed tap, so later
  // failures may stem from this one.
  EXPECT_TRUE(eng::ui::Tap(At(path), &why)) << path << ": " << why;
}

bool HubTest::Active(const std::string& path) const {
  eng::GameObject* go = At(path);
  // Takes the parents into account: a part of a hidden card counts as inactive even if its own
  // switch is on.
  return go && go->activeInHierarchy();
}

std::string HubTest::TextAt(const std::string& path) const {
  eng::GameObject* go = At(path);
  auto* text = go ? go->GetComponent<eng::Text>() : nullptr;
  // The marker text names the path, so a comparison with a label that does not exist fails with a
  // readable message.
  return text ? text->text : "<no text at " + path + ">";
}

std::string HubTest::SpriteAt(const std::string& path) const {
  eng::GameObject* go = At(path);
  auto* image = go ? go->GetComponent<eng::Image>() : nullptr;
  return image && image->sprite ? image->sprite->path : "";
}

// Call this before the step that asks for an advert. The network is built by the facade through
// the factory, so the factory has to be in place before Initialize. The component belongs to its
// game object; the caller only borrows it.
HubAds& HubTest::UseAds() {
  using namespace Kestrune::Ads;
  Advertisements::enableAdsSetting() = true;
  HubAds* made = nullptr;
  Advertisements::mediationAdapterFactory() = [&made](eng::GameObject& go) {
    return made = go.AddComponent<HubAds>();
  };
  Advertisements* facade = Advertisements::Instance();
  facade->typeAdvertiser = SupportedAdvertisers::Mediation;
  facade->advertisers = {Advertiser(nullptr, SupportedAdvertisers::Mediation, {{}})};
  facade->Initialize();
  // The lambda holds a reference to the local variable made, so it must not outlive this function.
  Advertisements::mediationAdapterFactory() = nullptr;
  return *made;
}

// Parses the file afresh at each call, so it shows what has been written, not what the running
// game holds in memory.
Core::GameSave HubTest::SavedFile() const {
  std::ifstream in(Core::SaveManager::Instance()->SavePath());
  std::stringstream text;
  text << in.rdbuf();
  return Core::GameSave::FromJson(text.str());
}

bool HubTest::MenuMusicPlaying() {
  return Core::SoundManager::Instance()->CheckSoundFXAvailable(Core::SoundIndex::SoundMenu);
}

}  // namespace tugbeat::test::hub

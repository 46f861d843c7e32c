/*
 * Brings up the real Main scene on a fixed wall clock and lets tests work it by object path. The
 * constructor pins the clock, loads the scene and closes the hot-song notice, so a test body
 * starts on an uncovered song list. Lookups start from the UI manager's object, and the text,
 * sprite and tap helpers build on them. save() is the live save in memory, while SavedFile()
 * parses what has reached the disk, so comparing the two shows whether a change was written.
 */
#include "meta_fixture.h"

#include <fstream>
#include <sstream>

#include "content/save/save_manager.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/resources.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "platform/sfx.h"
#include "scenes/main_scene.h"

namespace tugbeat::test {

namespace {
// Reads the wall clock afresh on each call, so a later SetNow() also moves the time the save
// manager sees.
Core::LocalMoment ClockMoment() {
  const wallclock::LocalDateTime now = wallclock::Now();
  return Core::LocalMoment::FromLocal(now.year, now.month, now.day, now.hour, now.minute,
                                      now.second);
}
}  // namespace

wallclock::LocalDateTime MetaTest::Today() {
  wallclock::LocalDateTime t;
  t.year = 2026;
  t.month = 3;
  t.day = 10;
  t.hour = 12;
  return t;
}

MetaTest::MetaTest() {
  wallclock::StartAt(Today());
  // The save's first initialisation reads the same wall clock as the screens.
  Core::SaveManager::Instance()->clock = &ClockMoment;
  Scenes::RegisterMainScene();
  eng::SceneManager::LoadScene("Main");
  Frames(2);
  // The song list brings up its hot-song notice half a second in; a player closes it before
  // reaching the screens below it.
  for (int i = 0; i < 60 && !Shown(Core::UIIndex::UINotyNewSong); ++i) Frames(1);
  // The wait gives up after 60 frames, so a notice that never came up is skipped here and does not
  // fail the test.
  if (Shown(Core::UIIndex::UINotyNewSong)) Tap("UINotyNewSong/imgPanel/btnClose");
  Frames(1);
}

Core::GameSave& MetaTest::save() const { return *Core::GameManager::Instance()->Save(); }

Core::UIManager* MetaTest::screens() const { return Core::UIManager::Instance(); }

eng::GameObject* MetaTest::At(const std::string& path) const {
  return screens()->gameObject().Find(path);
}

void MetaTest::Tap(const std::string& path) {
  std::string why;
  EXPECT_TRUE(eng::ui::Tap(At(path), &why)) << path << ": " << why;
}

bool MetaTest::CanTap(const std::string& path) const {
  eng::GameObject* go = At(path);
  // A missing or hidden object counts as not tappable, so a mistyped path also satisfies
  // EXPECT_FALSE(CanTap(...)).
  if (!go || !go->activeInHierarchy()) return false;
  auto* button = go->GetComponent<eng::Button>();
  return button && button->enabled() && button->interactable;
}

std::string MetaTest::TextAt(const std::string& path) const {
  auto* text = ComponentAt<eng::Text>(path);
  // The fallback names the path, so a failed comparison shows which object had no text.
  return text ? text->text : "<no text at " + path + ">";
}

std::string MetaTest::SpriteAt(const std::string& path) const {
  auto* image = ComponentAt<eng::Image>(path);
  return image && image->sprite ? image->sprite->path : "";
}

void MetaTest::Open(Core::UIIndex index) { screens()->ShowUI(index); }

bool MetaTest::Shown(Core::UIIndex index) const { return screens()->IsShown(index); }

void MetaTest::SetNow(const wallclock::LocalDateTime& moment) { wallclock::StartAt(moment); }

MetaAdsNetwork& MetaTest::UseScriptedAds() {
  using namespace Kestrune::Ads;
  Advertisements::enableAdsSetting() = true;
  // Hands out the fixture's own member, which is why the destructor resets the runtime while ads_
  // still exists.
  Advertisements::mediationAdapterFactory() = [this](eng::GameObject&) { return &ads_; };
  Advertisements* facade = Advertisements::Instance();
  facade->typeAdvertiser = SupportedAdvertisers::Mediation;
  facade->advertisers = {Advertiser(nullptr, SupportedAdvertisers::Mediation, {{}})};
  facade->Initialize();
  return ads_;
}

Core::GameSave MetaTest::SavedFile() const {
  // If the file cannot be opened, the stream stays empty and FromJson gets an empty string.
  std::ifstream in(Core::SaveManager::Instance()->SavePath());
  std::stringstream text;
  text << in.rdbuf();
  return Core::GameSave::FromJson(text.str());
}

int MetaTest::PlayingEffects() { return eng::sfx::PlayingCount(); }

}  // namespace tugbeat::test

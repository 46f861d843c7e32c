/*
 * Lets a test drive the screens without a battle. Panels make their requests through the battle
 * link, which points at the fixture's session, and the test reads the resulting state, calls and
 * counters back from it. Setting upScroll before a panel is shown chooses the scroll direction.
 * The manager's list is filled here, but Init is left to the derived fixture, which has to call it
 * before showing a panel.
 */
#pragma once
// A headless canvas with the real battle panels registered in a UIManager, and a fake
// session behind the battle link that records what the screens ask of it.
#include <set>
#include <string>
#include <vector>

#include "gameplay/link/battle_link.h"
#include "platform/engine/ui.h"
#include "platform/sfx.h"
#include "scenes/panels/panels.h"
#include "support/engine_fixture.h"
#include "ui_manager/ui_manager.h"

namespace tugbeat::test {

struct FakeSession : Core::NoBattle {
  Core::GameState state = Core::GameState::None;
  bool upScroll = false;
  bool firstOpen = false;
  std::set<int> held;
  // Keeps order and repeats, while held has a lane once however often it goes down.
  std::vector<std::string> calls;
  std::vector<float> setups;
  int disables = 0;
  int leaves = 0;
  std::vector<std::pair<std::string, std::string>> bundleSongs;

  void SetGameState(Core::GameState s) override { state = s; }
  void OnButtonClickDown(int lane, double) override {
    held.insert(lane);
    calls.push_back("down" + std::to_string(lane));
  }
  void OnButtonClickUp(int lane, double) override {
    held.erase(lane);
    calls.push_back("up" + std::to_string(lane));
  }
  bool CheckPress(int lane) const override { return held.count(lane) > 0; }
  void OnSetupGameplayUI(float t) override { setups.push_back(t); }
  void DisableGameContent() override { ++disables; }
  void LeaveLoading() override {
    ++leaves;
    // Still runs the base after counting; the other overrides replace it.
    NoBattle::LeaveLoading();
  }
  bool OptionUpsroll() const override { return upScroll; }
  void SetFirstOpen() override { firstOpen = true; }
  void GetSongFromBundle(const std::string& b, const std::string& s) override {
    bundleSongs.emplace_back(b, s);
  }
};

class ScreensTest : public EngineTest {
 protected:
  ScreensTest() {
    // Set before any panel is built, so whatever asks the link from here on reaches the fake.
    Core::BattleLink::Set(&session);
    canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    canvas->transform().isRect = true;
    canvas->transform().sizeDelta = {1080, 1920};
    eng::GameObject* managerGo = eng::GameObject::Create("UIManager", canvas);
    managerGo->transform().StretchToParent();
    manager = managerGo->AddComponent<Core::UIManager>();
    sound = Scenes::BuildSoundManager(nullptr);
    gameplay = Scenes::BuildUIGameplayPanel(canvas);
    loading = Scenes::BuildUILoadingPanel(canvas);
    // Replaces the whole list, so it must come before the loop that appends the shell panels.
    manager->lsUI = {gameplay, loading};
    for (Core::UIIndex i :
         {Core::UIIndex::UISelectWeek, Core::UIIndex::UIOption, Core::UIIndex::UIPause})
      manager->lsUI.emplace_back(Scenes::BuildShellPanel(canvas, i));
  }
  // A destructor's body runs before the members go, so the link lets go of session while it still
  // exists.
  ~ScreensTest() override { Core::BattleLink::Set(nullptr); }

  /// A clip of the effect table is being played by the effect player.
  bool Playing(Core::SoundIndex i) { return sound->CheckSoundFXAvailable(i); }

  FakeSession session;
  eng::GameObject* canvas = nullptr;
  Core::UIManager* manager = nullptr;
  Core::SoundManager* sound = nullptr;
  Core::UIGameplay* gameplay = nullptr;
  Core::UILoading* loading = nullptr;
};

}  // namespace tugbeat::test

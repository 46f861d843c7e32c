/*
 * Checks how panels that close on the back key work with the scene that keeps their stack.
 * ShowStack shows a panel and puts it on the BaseScene stack, and the Escape key goes to the top
 * entry, reaching the scene's OnBaseBack only when the stack is empty. Closing takes an entry off
 * the stack and runs callbacks, and DoOff hides the panel after a wait while DoOffNotDelay hides
 * it at once. The stack and its "empty" callback are reached through BaseScene itself, not through
 * one panel, so every panel in the scene shares them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/back_obj.h"
#include "framework/base_scene.h"
#include "framework_fixture.h"
#include "platform/engine/animator.h"
#include "platform/engine/input.h"
#include "platform/engine/time.h"
#include "platform/engine/ui.h"

namespace {

using Kestrune::BackObj;
using Kestrune::BaseScene;

// Counts the back presses that get past the panels.
class CountingScene : public BaseScene {
 public:
  int baseBacks = 0;
  void OnBaseBack() override { ++baseBacks; }
};

class BackNavigationTest : public tugbeat::test::FrameworkTest {
 protected:
  // "Scene" holds the BaseScene; panels "A" and "B" start hidden, each a canvas with a close
  // button of its own place on the screen, so both can be pressed while both are up.
  BackNavigationTest() {
    LoadScene("BackScene", [] {
      eng::GameObject::Create("Scene")->AddComponent<CountingScene>();
      float x = 200;
      for (const char* name : {"A", "B"}) {
        auto* panel = eng::GameObject::Create(name);
        panel->AddComponent<eng::Canvas>();
        panel->AddComponent<eng::Animation>();
        auto* back = panel->AddComponent<BackObj>();
        auto* close = eng::GameObject::Create("btnClose", panel);
        close->AddComponent<eng::Image>();
        close->transform().anchoredPosition = {x, 0};
        close->transform().sizeDelta = {150, 150};
        // A sits at 200 and B at -200 from the centre. At 150 wide the two buttons do not overlap,
        // so neither covers the other when tapped.
        x = -x;
        back->closeBtn = close->AddComponent<eng::Button>();
        auto clip = std::make_shared<eng::PropertyClip>();
        // The clips change nothing; they exist so that the panels have something to register and
        // play.
        clip->apply = [](eng::GameObject&, float) {};
        back->popUpShow = clip;
        back->popUpHide = clip;
        panel->SetActive(false);
      }
    });
    scene = eng::FindObjectOfType<CountingScene>();
    auto* root = eng::SceneManager::GetActiveScene();
    // Both panels carry the same component, so they are told apart by the names of their root
    // objects.
    a = root->Root("A")->GetComponent<BackObj>();
    b = root->Root("B")->GetComponent<BackObj>();
  }
  void PressBack() {
    runtime_->QueueKey(eng::KeyCode::Escape, true);
    Frames(1);
    // The key has to come up again, or the next PressBack would not be a new press.
    runtime_->QueueKey(eng::KeyCode::Escape, false);
    Frames(3);  // release, then the closing routine's wait of 0
  }
  static bool Shown(BackObj* panel) { return panel->gameObject().activeSelf(); }

  CountingScene* scene = nullptr;
  BackObj* a = nullptr;
  BackObj* b = nullptr;
};

TEST_F(BackNavigationTest, TheBackKeyClosesThePanelsInReverseOrderThenReachesTheScene) {
  a->ShowStack();
  b->ShowStack();
  ASSERT_EQ(BaseScene::BackStackCount(), 2);
  PressBack();
  EXPECT_TRUE(Shown(a));
  EXPECT_FALSE(Shown(b));
  EXPECT_EQ(BaseScene::BackStackTop(), a);
  PressBack();
  EXPECT_FALSE(Shown(a));
  EXPECT_EQ(BaseScene::BackStackCount(), 0);
  // The press that closed the last panel was used up by it and must not count for the scene as
  // well.
  EXPECT_EQ(scene->baseBacks, 0);
  PressBack();
  EXPECT_EQ(scene->baseBacks, 1);
}

TEST_F(BackNavigationTest, ClosingTheLowerPanelPopsTheTopEntry) {
  a->ShowStack();
  b->ShowStack();
  std::string why;
  ASSERT_TRUE(eng::ui::Tap(&a->closeBtn->gameObject(), &why)) << why;
  EXPECT_FALSE(eng::ui::Tap(&a->closeBtn->gameObject()));  // not interactable while closing
  // The tap only starts the closing routine; the panel goes inactive some frames later.
  Frames(2);
  EXPECT_FALSE(Shown(a));
  EXPECT_TRUE(Shown(b));
  ASSERT_EQ(BaseScene::BackStackCount(), 1);
  EXPECT_EQ(BaseScene::BackStackTop(), a);  // the stack now names the panel that closed
  PressBack();                              // closing an inactive panel does nothing
  EXPECT_TRUE(Shown(b));
  EXPECT_EQ(BaseScene::BackStackCount(), 1);
}

TEST_F(BackNavigationTest, APanelThatRefusesTheBackKeyBlocksItAndLockedEscapeIgnoresIt) {
  a->ShowStack();
  b->allowBack = false;
  b->ShowStack();
  PressBack();
  EXPECT_TRUE(Shown(b));
  // A refusal stops the key altogether: it is not handed down to the panel below, so both entries
  // stay.
  EXPECT_EQ(BaseScene::BackStackCount(), 2);
  b->allowBack = true;
  scene->isLockEscape = true;
  PressBack();
  EXPECT_TRUE(Shown(b));
  scene->isLockEscape = false;
  PressBack();
  EXPECT_FALSE(Shown(b));
}

TEST_F(BackNavigationTest, ClosingWaitsRealTimeAndRunsTheCallbacks) {
  std::vector<std::string> calls;
  a->timeAnimClose = 0.5f;
  a->actionDoOff = [&] { calls.push_back("doOff"); };
  a->delegateOnThisPopUpShow = [&] { calls.push_back("show"); };
  a->delegateOnThisPopUpHide = [&] { calls.push_back("hide"); };
  // This callback belongs to BaseScene but refers to a local list, so it relies on being cleared
  // when the scene is destroyed.
  BaseScene::actionStackEmty() = [&] { calls.push_back("empty"); };

  // With game time stopped, a wait counted in scaled time would never end and the panel would stay
  // up.
  eng::Time::setTimeScale(0);
  a->ShowStack();  // first activation: the clips get registered
  EXPECT_EQ(a->nameClips, (std::vector<std::string>{"Show", "Hide"}));
  EXPECT_TRUE(a->animPopUp->isPlaying());
  a->DoOff();
  // These three run inside DoOff itself, before the wait. The stack is already empty while the
  // panel is still visible.
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "empty", "doOff"}));
  // 0.45 seconds is short of the 0.5 second wait, and the further 0.1 takes it past.
  Seconds(0.45);
  EXPECT_TRUE(Shown(a));
  Seconds(0.1);
  EXPECT_FALSE(Shown(a));

  // The one-shot delegates are spent; the close action stays.
  a->ShowStack();
  a->DoOffNotDelay();
  EXPECT_FALSE(Shown(a));
  // Over two showings "show" and "hide" come once each, while "empty" comes each time the stack
  // runs out. DoOffNotDelay does not run actionDoOff, so "doOff" is not repeated.
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "empty", "doOff", "hide", "empty"}));
}

TEST_F(BackNavigationTest, TheCloseButtonListensOnlyWhileThePanelIsShown) {
  a->ShowStack();
  EXPECT_EQ(a->closeBtn->onClick.ListenerCount(), 1);
  a->DoOffNotDelay();
  EXPECT_EQ(a->closeBtn->onClick.ListenerCount(), 0);
  a->ShowStack();
  // A second listener here would make one tap close the panel twice.
  a->ShowStack();  // already shown: no second listener
  EXPECT_EQ(a->closeBtn->onClick.ListenerCount(), 1);
}

TEST_F(BackNavigationTest, TheSceneEmptiesTheStackWhenDisabledAndLogsWhenItStarts) {
  a->ShowStack();
  scene->setEnabled(false);
  EXPECT_EQ(BaseScene::BackStackCount(), 0);

  tugbeat::test::LogCapture log;
  BaseScene::actionStackEmty() = [] {};
  LoadScene("Named", [] { eng::GameObject::Create("Lobby")->AddComponent<BaseScene>(); });
  // Checked before any frame runs, so it is the change of scene that clears the callback and not
  // the new scene's start.
  EXPECT_FALSE(BaseScene::actionStackEmty());  // cleared when the old scene was destroyed
  Frames(1);
  // The name in the line is that of the object holding the BaseScene, not the "Named" given to
  // LoadScene.
  const std::string line = "Start Scene : <color=yellow>Lobby</color>";
  EXPECT_EQ(log.lines(), (std::vector<std::string>{line, line}));  // enabled, then started
}

}  // namespace

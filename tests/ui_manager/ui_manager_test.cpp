/*
 * Checks the UI manager's handling of panels: registration in Init, showing, hiding, callbacks and
 * lookups by index. The tests drive the fixture's real panels, and add probe panels where they
 * need to see the parameter passed in or to force a duplicate index. Panels have to be in lsUI
 * before Init runs, which is why probes are added first.
 */
#include <gtest/gtest.h>

#include "gameplay/ui/screens_fixture.h"

namespace tugbeat::test {
namespace {

using Core::UIIndex;

// Counts its set-ups and keeps the parameter it was last shown with.
class ProbeUI : public Core::BaseUI {
 public:
  int setups = 0;
  Core::UIParam* lastParam = nullptr;
  void OnSetUp(Core::UIParam* p) override {
    ++setups;
    lastParam = p;
  }
};

class UIManagerTest : public ScreensTest {
 protected:
  // The index is set before the probe joins lsUI, so the later Init sees it under the right key. A
  // probe starts under the canvas, and Init is expected to move it under the manager.
  ProbeUI* AddProbe(UIIndex index, const char* name) {
    eng::GameObject* go = eng::GameObject::Create(name, canvas);
    auto* probe = go->AddComponent<ProbeUI>();
    probe->uiIndex = index;
    manager->lsUI.emplace_back(probe);
    return probe;
  }
};

TEST_F(UIManagerTest, InitRegistersHidesAndFillsThenRunsCallback) {
  manager->Init([&] { manager->ShowUI(UIIndex::UISelectWeek); });
  for (auto& ui : manager->lsUI) {
    SCOPED_TRACE(ui->gameObject().name());
    EXPECT_EQ(ui->transform().parent(), &manager->transform());
    EXPECT_EQ(ui->transform().anchorMin, eng::Vec2(0, 0));
    EXPECT_EQ(ui->transform().anchorMax, eng::Vec2(1, 1));
    EXPECT_EQ(ui->transform().sizeDelta, eng::Vec2(0, 0));
    // Compares two booleans, so it fails both when the week panel is inactive and when another
    // panel is active.
    EXPECT_EQ(ui.get() == manager->FindUI(UIIndex::UISelectWeek), ui->gameObject().activeSelf());
  }
  EXPECT_EQ(manager->ShownScreens(), std::vector<UIIndex>{UIIndex::UISelectWeek});
}

TEST_F(UIManagerTest, OptionsOverSelectionThenDefaultCloseClicks) {
  manager->Init([&] { manager->ShowUI(UIIndex::UISelectWeek); });
  manager->ShowUI(UIIndex::UIOption);
  EXPECT_EQ(manager->ShownScreenNames(), (std::vector<std::string>{"UISelectWeek", "UIOption"}));
  eng::Transform& option = manager->FindUI(UIIndex::UIOption)->transform();
  // The panel shown last must be the manager's last child, after the selection screen it opens
  // over.
  EXPECT_EQ(option.GetSiblingIndex(), manager->transform().childCount() - 1);

  // Checked before the close so that the sound found afterwards can only come from OnCloseClick.
  EXPECT_FALSE(Playing(Core::SoundIndex::Click));
  manager->FindUI(UIIndex::UIOption)->OnCloseClick();
  EXPECT_TRUE(Playing(Core::SoundIndex::Click));
  EXPECT_FALSE(option.gameObject().activeSelf());
  EXPECT_EQ(manager->ShownScreens(), std::vector<UIIndex>{UIIndex::UISelectWeek});
}

TEST_F(UIManagerTest, ShowingAgainRefreshesWithoutSecondEntryAndPassesParam) {
  ProbeUI* probe = AddProbe(UIIndex::UIWin, "UIWin");
  manager->Init();
  Core::WinParam win;
  win.valueCoinReward = 150;
  manager->ShowUI(UIIndex::UIWin, &win);
  // Showing without a parameter must set the panel up again with null and not leave the earlier
  // WinParam in place. The list still holds one entry after both calls.
  manager->ShowUI(UIIndex::UIWin);
  EXPECT_EQ(probe->setups, 2);
  EXPECT_EQ(probe->lastParam, nullptr);
  EXPECT_EQ(manager->ShownScreens(), std::vector<UIIndex>{UIIndex::UIWin});
  manager->ShowUI(UIIndex::UIWin, &win);
  EXPECT_EQ(probe->lastParam, &win);
}

TEST_F(UIManagerTest, ShowCallbackRunsBeforeThePanelIsListed) {
  manager->Init();
  std::vector<bool> foundInCallback;
  auto probe = [&] {
    foundInCallback.push_back(manager->FindUIVisible(UIIndex::UIOption) != nullptr);
  };
  // On the first show the callback finds nothing, because the panel is not yet listed. On the
  // second it is still listed from the first, hence false and then true.
  manager->ShowUI(UIIndex::UIOption, nullptr, probe);
  manager->ShowUI(UIIndex::UIOption, nullptr, probe);
  EXPECT_EQ(foundInCallback, (std::vector<bool>{false, true}));
}

TEST_F(UIManagerTest, PanelHiddenBehindTheManagersBackIsStillFound) {
  manager->Init();
  manager->ShowUI(UIIndex::UIOption);
  // Switching the object off directly makes the two queries disagree: FindUIVisible still returns
  // the listed panel, while IsShown reports false. HideUI must then still take it off the list.
  manager->FindUI(UIIndex::UIOption)->gameObject().SetActive(false);
  EXPECT_NE(manager->FindUIVisible(UIIndex::UIOption), nullptr);
  EXPECT_FALSE(manager->IsShown(UIIndex::UIOption));
  manager->HideUI(UIIndex::UIOption);
  EXPECT_EQ(manager->FindUIVisible(UIIndex::UIOption), nullptr);
}

// The capture starts before Init so that the duplicate report falls inside it. The panel
// registered first keeps the index, and showing an unregistered index logs and leaves the list
// empty.
TEST_F(UIManagerTest, DuplicateAndUnknownIndexesAreReportedNotFatal) {
  LogCapture log;
  ProbeUI* first = AddProbe(UIIndex::UISkin, "SkinA");
  AddProbe(UIIndex::UISkin, "SkinB");
  manager->Init();
  EXPECT_TRUE(log.Contains("two panels registered as UISkin"));
  EXPECT_EQ(manager->FindUI(UIIndex::UISkin), first);

  manager->ShowUI(UIIndex::UIRate);
  EXPECT_TRUE(log.Contains("no panel registered as UIRate"));
  EXPECT_TRUE(manager->ShownScreens().empty());
  manager->HideUI(UIIndex::UIRate);  // nothing to hide, nothing breaks
}

// COUNT is not one past the largest value: UINotyNewSong is 15, beyond it. Code that loops up to
// COUNT does not reach that panel.
TEST(UIIndexTest, ValuesKeepFourteenForCount) {
  EXPECT_EQ(static_cast<int>(UIIndex::UINoInternet), 13);
  EXPECT_EQ(static_cast<int>(UIIndex::COUNT), 14);
  EXPECT_EQ(static_cast<int>(UIIndex::UINotyNewSong), 15);
  EXPECT_STREQ(Core::UIIndexName(UIIndex::UINotyNewSong), "UINotyNewSong");
}

}  // namespace
}  // namespace tugbeat::test

/*
 * Runs the engine's UI layer inside a live runtime and checks where rectangles land, which object
 * a press hits, and what buttons, toggles and sliders then report. Presses take two paths: Press
 * and Release queue pointer input that is handled when Frames runs, while ui::Tap, ui::PointerDown
 * and ui::PointerUp act at once and return false with a reason when they refuse. A typical test
 * builds a canvas, attaches a Presses counter, presses at ui::ScreenCenter and compares the whole
 * counter. Canvas units start at the bottom left, and on the fixture's own screen one unit is one
 * pixel.
 */
#include "platform/engine/ui.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Counts what a button tells its listeners.
struct Presses {
  int down = 0, up = 0, click = 0;
  // The listeners capture this counter's address, so it must stay in place and outlive the last
  // press sent to the button. A copy would not count, because the listeners would go on adding to
  // the original.
  void Watch(Button* b) {
    b->onPointerDown.AddListener([this] { ++down; });
    b->onPointerUp.AddListener([this] { ++up; });
    b->onClick.AddListener([this] { ++click; });
  }
  // Comparing all three counts together means an unexpected extra down or up fails a test as
  // surely as a missing click.
  bool operator==(const Presses&) const = default;
};
// GoogleTest picks this up to print both counters when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Presses& p) {
  return os << "{down " << p.down << ", up " << p.up << ", click " << p.click << "}";
}

class UiTest : public tugbeat::test::EngineTest {
 protected:
  // A 1080x1920 canvas on the fixture's 1080x1920 screen.
  Canvas* MakeCanvas(const std::string& name = "Canvas", int sortingOrder = 0) {
    auto* canvas = GameObject::Create(name)->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }
  // A raycast-target image with a button, `size` wide, centred at `at` (canvas units).
  static Button* MakeButton(GameObject* parent, const std::string& name, Vec2 at,
                            Vec2 size = {200, 100}) {
    auto* go = GameObject::Create(name, parent);
    // The image is what a press hits; the button only handles it. With raycastTarget off on this
    // image, a button cannot be reached at all.
    go->AddComponent<Image>();
    auto& t = go->transform();
    // With both anchors on the parent's bottom-left corner, anchoredPosition is a plain offset
    // from that corner and sizeDelta is the full size, not an addition to the parent's.
    t.anchorMin = t.anchorMax = {0, 0};
    t.anchoredPosition = at;
    t.sizeDelta = size;
    return go->AddComponent<Button>();
  }
  // Only queues the event. Listeners hear nothing until a frame runs, so follow it with Frames
  // before checking a counter.
  void Press(int pointer, Vec2 at) { runtime_->QueuePointer(pointer, at, true); }
  void Release(int pointer, Vec2 at) { runtime_->QueuePointer(pointer, at, false); }
  void UseScreen(int w, int h) {
    // The old runtime is torn down before the new one is built, so that two never exist side by
    // side. Call this before making a canvas, since pointers to objects of the old runtime are no
    // use afterwards.
    runtime_.reset();
    RuntimeOptions o = Options();
    o.screenWidth = w;
    o.screenHeight = h;
    runtime_ = std::make_unique<Runtime>(o);
  }
};

// Compares side by side with a tolerance of a few float steps, because the layout sums and
// products need not be exact.
void ExpectRect(Rect got, Rect want) {
  EXPECT_FLOAT_EQ(got.x, want.x);
  EXPECT_FLOAT_EQ(got.y, want.y);
  EXPECT_FLOAT_EQ(got.width, want.width);
  EXPECT_FLOAT_EQ(got.height, want.height);
}

TEST_F(UiTest, AnchoredAndStretchedRectanglesLayOutInCanvasUnits) {
  auto* canvas = MakeCanvas();
  ExpectRect(canvas->transform().CanvasRect(), {0, 0, 1080, 1920});
  // A panel stretched over the canvas with a 40-unit margin, and children placed in it.
  auto* panel = GameObject::Create("panel", &canvas->gameObject());
  panel->AddComponent<Image>();
  panel->transform().StretchToParent();
  // Between stretched anchors sizeDelta is added to the parent's size: 1080 - 80 = 1000 wide and
  // 1920 - 80 = 1840 high, which leaves 40 on each side.
  panel->transform().sizeDelta = {-80, -80};
  ExpectRect(panel->transform().CanvasRect(), {40, 40, 1000, 1840});

  struct Case {
    const char* what;
    Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    Rect inCanvas;
  };
  // Expected values are in canvas units, so they include the panel's own offset of 40. For the
  // top-right case the anchor is at (1040, 1880), the offset moves the pivot to (1030, 1860), and
  // a pivot of (1, 1) puts the 100x50 rectangle's origin at (930, 1810). The bottom strip is 1000
  // - 100 = 900 wide, so it starts at 40 + 50 = 90.
  const std::vector<Case> cases = {
      {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {490, 935, 100, 50}},
      {"top-right corner, pivot there",
       {1, 1},
       {1, 1},
       {1, 1},
       {-10, -20},
       {100, 50},
       {930, 1810, 100, 50}},
      {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 30}, {-100, 120}, {90, 70, 900, 120}},
      {"right half", {0.5f, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {540, 40, 500, 1840}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* go = GameObject::Create(c.what, panel);
    go->AddComponent<Image>();
    auto& t = go->transform();
    t.anchorMin = c.anchorMin;
    t.anchorMax = c.anchorMax;
    t.pivot = c.pivot;
    t.anchoredPosition = c.anchoredPosition;
    t.sizeDelta = c.sizeDelta;
    ExpectRect(t.CanvasRect(), c.inCanvas);
    // The screen centre can be compared with canvas units directly only because the scale is 1 and
    // there are no bars here.
    Vec2 centre = ui::ScreenCenter(go);
    EXPECT_FLOAT_EQ(centre.x, c.inCanvas.Center().x);
    EXPECT_FLOAT_EQ(centre.y, c.inCanvas.Center().y);
  }
}

// CanvasRect() must agree with what is drawn and pressed, whatever sits in between.
TEST_F(UiTest, CanvasRectCarriesScaledAndPlainAncestors) {
  auto* canvas = MakeCanvas();
  auto* dialog = GameObject::Create("dialog", &canvas->gameObject());
  // The dialog has no image, so it is marked as a rectangle by hand. At zero size, its children's
  // anchors all fall on one point, the canvas centre (540, 960).
  dialog->transform().isRect = true;
  dialog->transform().sizeDelta = {0, 0};
  dialog->transform().localScale = {2, 2, 1};
  auto* ok = MakeButton(dialog, "ok", {200, 0}, {200, 100});
  ok->transform().anchorMin = ok->transform().anchorMax = {0.5f, 0.5f};
  // The parent's scale doubles the offset as well as the size: the centre is at 540 + 2 * 200 =
  // 940, and a 400x200 rectangle around (940, 960) starts at (740, 860).
  ExpectRect(ok->transform().CanvasRect(), {740, 860, 400, 200});
  EXPECT_FLOAT_EQ(ui::ScreenCenter(&ok->gameObject()).x, 940);

  // A plain object in between places its children by its local position.
  auto* holder = GameObject::Create("holder", &canvas->gameObject());
  holder->transform().localPosition = {100, 50, 0};
  auto* badge = GameObject::Create("badge", holder);
  badge->transform().isRect = true;
  badge->transform().sizeDelta = {60, 40};
  // The badge is centred on the holder's position (100, 50), so its origin is (100 - 30, 50 - 20).
  ExpectRect(badge->transform().CanvasRect(), {70, 30, 60, 40});

  // Turned a quarter: the rectangle is reported unturned, about the same pivot.
  dialog->transform().localScale = {1, 1, 1};
  dialog->transform().localEulerAngles = {0, 0, 90};
  // A quarter turn carries the offset (200, 0) to (0, 200), which puts the centre at (540, 1160).
  // The width and height are not swapped, so the origin is (540 - 100, 1160 - 50).
  ExpectRect(ok->transform().CanvasRect(), {440, 1110, 200, 100});
}

TEST_F(UiTest, CanvasScalesToFitTheScreenAndCentresTheRest) {
  UseScreen(540, 1170);  // half the width, taller than 16:9: bars above and below
  auto* canvas = MakeCanvas();
  // The smaller of the two ratios wins: 540 / 1080 = 0.5 against 1170 / 1920, about 0.61. The
  // larger one would push the canvas past the sides of the screen.
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
  Vec2 s = canvas->CanvasToScreen({1080, 0});
  EXPECT_FLOAT_EQ(s.x, 540);
  EXPECT_FLOAT_EQ(s.y, 105);  // (1170 - 960) / 2
  // The inverse must take the bar off before dividing: (585 - 105) / 0.5 = 960.
  Vec2 back = canvas->ScreenToCanvas({270, 585});
  EXPECT_FLOAT_EQ(back.x, 540);
  EXPECT_FLOAT_EQ(back.y, 960);

  // A real press at the button's reported centre lands on it on this screen too.
  Presses p;
  p.Watch(MakeButton(&canvas->gameObject(), "corner", {100, 100}));
  Vec2 at = ui::ScreenCenter(canvas->gameObject().Find("corner"));
  // Scale first, then the bar: 100 * 0.5 = 50 across, and 100 * 0.5 + 105 = 155 up.
  EXPECT_FLOAT_EQ(at.x, 50);
  EXPECT_FLOAT_EQ(at.y, 155);
  // Both events are queued before the one frame, so a press and release that arrive together must
  // still count as a full click.
  Press(0, at);
  Release(0, at);
  Frames(1);
  EXPECT_EQ(p, (Presses{1, 1, 1}));
}

TEST_F(UiTest, RealPointerReleasedOverTheButtonClicksAndReleasedElsewhereDoesNot) {
  auto* canvas = MakeCanvas();
  auto* button = MakeButton(&canvas->gameObject(), "play", {540, 960});
  Presses p;
  p.Watch(button);
  Vec2 at = ui::ScreenCenter(&button->gameObject());
  Press(0, at);
  Frames(1);
  EXPECT_EQ(p, (Presses{1, 0, 0}));
  Release(0, at);
  Frames(1);
  EXPECT_EQ(p, (Presses{1, 1, 1}));

  Press(0, at);
  Frames(1);
  // The button that took the press still gets the up, wherever the pointer is let go; only the
  // click depends on where the release lands.
  Release(0, {10, 10});  // dragged off before letting go
  Frames(1);
  EXPECT_EQ(p, (Presses{2, 2, 1}));

  Press(0, {10, 10});  // pressed beside it, released on it: nothing
  Frames(1);
  Release(0, at);
  Frames(1);
  EXPECT_EQ(p, (Presses{2, 2, 1}));
}

TEST_F(UiTest, TheTopmostTargetTakesThePress) {
  struct Case {
    const char* what;
    bool coverIsHigherCanvas;  // else a later sibling in the same canvas
    int coverKind;             // 0 button, 1 plain image (blocks), 2 text (not a raycast target)
    bool underneathClicks;
  };
  const std::vector<Case> cases = {
      {"later sibling button", false, 0, false},
      {"later sibling image", false, 1, false},
      {"later sibling text", false, 2, true},
      {"button on a higher canvas made earlier", true, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The higher canvas is made first on purpose. If creation order decided, "main" would be on
    // top and the case would fail.
    Canvas* top = c.coverIsHigherCanvas ? MakeCanvas("top", 5) : nullptr;
    auto* canvas = MakeCanvas("main", 0);
    auto* under = MakeButton(&canvas->gameObject(), "under", {540, 960});
    GameObject* coverParent = top ? &top->gameObject() : &canvas->gameObject();
    Presses pu, pc;
    pu.Watch(under);
    if (c.coverKind == 0) {
      // The cover is centred on the same point but larger, so the press at the lower button's
      // centre falls inside both.
      pc.Watch(MakeButton(coverParent, "cover", {540, 960}, {400, 400}));
    } else {
      auto* go = GameObject::Create("cover", coverParent);
      if (c.coverKind == 1)
        go->AddComponent<Image>();
      else
        go->AddComponent<Text>()->text = "label";
      // No position is set here: the default placement is the centre of the canvas, (540, 960),
      // the same point as the button underneath.
      go->transform().sizeDelta = {400, 400};
    }
    Vec2 at = ui::ScreenCenter(&under->gameObject());
    Press(0, at);
    Release(0, at);
    Frames(1);
    EXPECT_EQ(pu.click, c.underneathClicks ? 1 : 0);
    EXPECT_EQ(pc.click, c.coverKind == 0 ? 1 : 0);
    // Canvases left over from one case would lie over the next one's. They go while the counters
    // their listeners point to still exist.
    DestroyImmediate(&canvas->gameObject());
    if (top) DestroyImmediate(&top->gameObject());
  }
}

TEST_F(UiTest, APressOnAChildReachesTheButtonAboveIt) {
  auto* canvas = MakeCanvas();
  auto* button = MakeButton(&canvas->gameObject(), "card", {540, 960}, {600, 300});
  auto* icon = GameObject::Create("icon", &button->gameObject());
  // The icon takes the hit but has no pointer handler, so the press climbs to the nearest parent
  // that has one. Pointer 3 shows that the pointer number need not be 0.
  icon->AddComponent<Image>()->transform().sizeDelta = {50, 50};
  Presses p;
  p.Watch(button);
  Vec2 at = ui::ScreenCenter(icon);
  Press(3, at);
  Release(3, at);
  Frames(1);
  EXPECT_EQ(p, (Presses{1, 1, 1}));
  // The direct tap climbs in the same way, and the counters move without a frame being run.
  EXPECT_TRUE(ui::Tap(icon));
  EXPECT_EQ(p, (Presses{2, 2, 2}));
}

TEST_F(UiTest, NonInteractableButtonsNeitherClickNorReportPresses) {
  auto* canvas = MakeCanvas();
  auto* button = MakeButton(&canvas->gameObject(), "locked", {540, 960});
  button->interactable = false;
  Presses p;
  p.Watch(button);
  Vec2 at = ui::ScreenCenter(&button->gameObject());
  Press(0, at);
  Release(0, at);
  // The button still has its image and can be hit, so it is the button itself that swallows both
  // events.
  Frames(1);
  EXPECT_EQ(p, (Presses{}));
  std::string why;
  EXPECT_FALSE(ui::Tap(&button->gameObject(), &why));
  EXPECT_EQ(why, "'locked' is not interactable");
  EXPECT_EQ(p, (Presses{}));
}

TEST_F(UiTest, TwoPointersHoldTwoButtonsAtOnce) {
  auto* canvas = MakeCanvas();
  auto* left = MakeButton(&canvas->gameObject(), "left", {200, 200});
  auto* right = MakeButton(&canvas->gameObject(), "right", {800, 200});
  Presses pl, pr;
  pl.Watch(left);
  pr.Watch(right);
  // The two presses begin in different frames and end in the opposite order, so state kept for one
  // pointer alone would mix them up.
  Vec2 a = ui::ScreenCenter(&left->gameObject()), b = ui::ScreenCenter(&right->gameObject());
  Press(0, a);
  Frames(1);
  Press(1, b);
  // Holding for several frames must add nothing: a down is reported once per press, not once per
  // frame.
  Frames(5);
  EXPECT_EQ(pl, (Presses{1, 0, 0}));
  EXPECT_EQ(pr, (Presses{1, 0, 0}));
  Release(1, b);
  Frames(1);
  EXPECT_EQ(pl, (Presses{1, 0, 0}));
  EXPECT_EQ(pr, (Presses{1, 1, 1}));
  Release(0, a);
  Frames(1);
  EXPECT_EQ(pl, (Presses{1, 1, 1}));
}

TEST_F(UiTest, DriverPressesRefuseWhatAPlayerCouldNotPress) {
  auto* canvas = MakeCanvas();
  auto* hidden = MakeButton(&canvas->gameObject(), "hidden", {100, 100});
  hidden->gameObject().SetActive(false);
  auto* label = GameObject::Create("label", &canvas->gameObject());
  label->AddComponent<Text>();
  auto* offCanvas = MakeCanvas("off");
  auto* behindOff = MakeButton(&offCanvas->gameObject(), "behind", {100, 100});
  offCanvas->setEnabled(false);
  auto* disabled = MakeButton(&canvas->gameObject(), "disabled", {300, 100});
  // Only the button is switched off. Its image stays enabled, so this case is refused for want of
  // a handler, not for want of something to hit.
  disabled->setEnabled(false);

  struct Case {
    GameObject* target;
    const char* why;
  };
  const std::vector<Case> cases = {
      {nullptr, "the object is missing"},
      {&hidden->gameObject(), "'hidden' is hidden (not active in the hierarchy)"},
      {&behindOff->gameObject(), "'behind' is hidden (its canvas is disabled)"},
      {label, "'label' has nothing to press (no enabled pointer handler)"},
      {&disabled->gameObject(), "'disabled' has nothing to press (no enabled pointer handler)"},
  };
  // All three calls must give the same reason for the same target, and a release is refused here
  // because none of these targets is being held.
  for (const Case& c : cases) {
    std::string tapWhy, downWhy, upWhy;
    EXPECT_FALSE(ui::Tap(c.target, &tapWhy));
    EXPECT_FALSE(ui::PointerDown(c.target, 0, &downWhy));
    EXPECT_FALSE(ui::PointerUp(c.target, 0, &upWhy));
    EXPECT_EQ(tapWhy, c.why);
    EXPECT_EQ(downWhy, c.why);
    EXPECT_EQ(upWhy, c.why);
  }
}

// The driver's presses hit-test like a finger: what covers the centre takes it, or refuses it.
TEST_F(UiTest, DriverPressesRefuseAnObjectUnderACover) {
  auto* canvas = MakeCanvas("main", 0);
  auto* under = MakeButton(&canvas->gameObject(), "under", {540, 960});
  auto* label = GameObject::Create("label", &canvas->gameObject());
  label->AddComponent<Text>()->transform().sizeDelta = {400, 400};  // not a raycast target
  Presses p;
  p.Watch(under);
  ASSERT_TRUE(ui::Tap(&under->gameObject()));
  EXPECT_EQ(p, (Presses{1, 1, 1}));

  // An order of 500 puts the veil in front of "main", whose order is 0, and stretching it covers
  // the button's centre along with everything else.
  auto* top = MakeCanvas("overlay", 500);
  auto* veil = GameObject::Create("veil", &top->gameObject());
  veil->AddComponent<Image>()->transform().StretchToParent();
  std::string tapWhy, downWhy;
  EXPECT_FALSE(ui::Tap(&under->gameObject(), &tapWhy));
  EXPECT_FALSE(ui::PointerDown(&under->gameObject(), 0, &downWhy));
  EXPECT_EQ(tapWhy, "'under' is covered by 'overlay/veil'");
  EXPECT_EQ(downWhy, tapWhy);
  EXPECT_EQ(p, (Presses{1, 1, 1}));

  // A lane held before the cover came is let go, but the release under the cover clicks nothing.
  veil->SetActive(false);
  // Pointer 4 goes down while the way is clear, making the counts {2, 1, 1}. The release must get
  // through even though a new press would be refused, or the lane would stay held for good.
  ASSERT_TRUE(ui::PointerDown(&under->gameObject(), 4));
  veil->SetActive(true);
  EXPECT_TRUE(ui::PointerUp(&under->gameObject(), 4));
  EXPECT_EQ(p, (Presses{2, 2, 1}));

  // Something that takes no press anywhere under a finger is refused too.
  veil->SetActive(false);
  // The label still lies over this point, but text takes no hit. With the button's own image out
  // as well, the hit test finds nothing, which gives a different reason from being covered.
  under->gameObject().GetComponent<Image>()->raycastTarget = false;
  EXPECT_FALSE(ui::Tap(&under->gameObject(), &tapWhy));
  EXPECT_EQ(tapWhy, "'under' cannot be reached (nothing at its centre takes a press)");
}

TEST_F(UiTest, ADriverHeldLaneIsAlwaysLetGoAndOnlyAHeldPressClicks) {
  auto* canvas = MakeCanvas();
  auto* lane = MakeButton(&canvas->gameObject(), "lane", {200, 200});
  auto* pause = MakeButton(&canvas->gameObject(), "pause", {900, 1800});
  Presses pl, pp;
  pl.Watch(lane);
  pp.Watch(pause);
  ASSERT_TRUE(ui::PointerDown(&lane->gameObject(), 0));
  // The tap goes down and up on another button without ending the press that pointer 0 began on
  // the lane.
  EXPECT_TRUE(ui::Tap(&pause->gameObject()));  // a tap meanwhile leaves the lane held
  EXPECT_EQ(pp, (Presses{1, 1, 1}));
  lane->interactable = false;  // e.g. the game paused while the lane was held
  std::string why;
  // Being non-interactable blocks new presses but not the end of a held one. The up is reported
  // and the click is withheld.
  EXPECT_TRUE(ui::PointerUp(&lane->gameObject(), 0, &why)) << why;
  EXPECT_EQ(pl, (Presses{1, 1, 0}));

  lane->interactable = true;
  EXPECT_TRUE(ui::PointerUp(&lane->gameObject(), 0));  // up without a down: no click
  EXPECT_EQ(pl, (Presses{1, 2, 0}));
  // A fresh down and up on pointer 2 clicks again, so the lone release before it left nothing
  // behind.
  ASSERT_TRUE(ui::PointerDown(&lane->gameObject(), 2));
  ASSERT_TRUE(ui::PointerUp(&lane->gameObject(), 2));
  EXPECT_EQ(pl, (Presses{2, 3, 1}));
}

TEST_F(UiTest, ScaledParentsScaleWhatCanBePressed) {
  auto* canvas = MakeCanvas();
  auto* dialog = GameObject::Create("dialog", &canvas->gameObject());
  dialog->transform().isRect = true;
  dialog->transform().sizeDelta = {0, 0};
  auto* ok = MakeButton(dialog, "ok", {0, 0}, {200, 100});
  ok->transform().anchorMin = ok->transform().anchorMax = {0.5f, 0.5f};
  ok->transform().anchoredPosition = {200, 0};
  Presses p;
  p.Watch(ok);
  dialog->transform().localScale = {2, 2, 1};  // popping up past full size
  Vec2 at = ui::ScreenCenter(&ok->gameObject());
  EXPECT_FLOAT_EQ(at.x, 540 + 400);
  // The button's half width is 100 unscaled and 200 doubled, so an offset of 120 hits only if the
  // hit test uses the parent's scale.
  Press(0, {at.x + 120, at.y});  // inside the doubled button only
  Release(0, {at.x + 120, at.y});
  Frames(1);
  EXPECT_EQ(p.click, 1);
  // At zero scale the button shrinks to the single point (540, 960), which is exactly where the
  // next press goes.
  dialog->transform().localScale = {0, 0,
                                    1};  // not yet popped up: nothing to hit, not even its centre
  Press(0, {540, 960});
  Release(0, {540, 960});
  Frames(1);
  EXPECT_EQ(p.click, 1);
}

TEST_F(UiTest, ToggleGroupKeepsOneOnAndShowsItsGraphic) {
  auto* canvas = MakeCanvas();
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> tabs;
  std::vector<std::string> changes;
  for (int i = 0; i < 3; ++i) {
    auto* go = GameObject::Create("tab" + std::to_string(i), &canvas->gameObject());
    // The tabs stand 300 apart, so each one's centre is clear of its neighbours and can be tapped.
    go->AddComponent<Image>()->transform().anchoredPosition = {-300.0f + 300 * i, 0};
    auto* mark = GameObject::Create("mark", go);
    auto* t = go->AddComponent<Toggle>();
    t->graphic = mark;
    t->group = group;
    // The index is copied because the loop variable is gone by the time the event fires, while the
    // list is shared by reference so that the order across all tabs is recorded.
    t->onValueChanged.AddListener(
        [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
    tabs.push_back(t);
  }
  tabs[0]->setIsOn(true);
  EXPECT_TRUE(tabs[0]->graphic->activeSelf());
  ASSERT_TRUE(ui::Tap(&tabs[2]->gameObject()));
  // The group turns the old tab off before the new one reports that it is on, so listeners never
  // hear of two tabs on at once.
  EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
  EXPECT_FALSE(tabs[0]->isOn());
  EXPECT_FALSE(tabs[0]->graphic->activeSelf());
  EXPECT_TRUE(tabs[2]->graphic->activeSelf());

  // Tapping the one that is on cannot leave the group empty...
  ASSERT_TRUE(ui::Tap(&tabs[2]->gameObject()));
  EXPECT_TRUE(tabs[2]->isOn());
  // A refused switch-off raises no event either, so the list keeps its three entries.
  EXPECT_EQ(changes.size(), 3u);
  // ...unless the group allows it.
  group->allowSwitchOff = true;
  ASSERT_TRUE(ui::Tap(&tabs[2]->gameObject()));
  EXPECT_FALSE(tabs[2]->isOn());
  EXPECT_EQ(changes.back(), "2-");

  // A toggle outside any group is free; a non-interactable one does not flip.
  auto* lone = GameObject::Create("lone", &canvas->gameObject())->AddComponent<Toggle>();
  lone->gameObject().AddComponent<Image>();
  lone->setIsOn(true);
  tabs[1]->setIsOn(true);
  // Turning on a tab in the group would have switched this toggle off if the two were linked.
  EXPECT_TRUE(lone->isOn());
  tabs[1]->interactable = false;
  EXPECT_FALSE(ui::Tap(&tabs[1]->gameObject()));
  EXPECT_TRUE(tabs[1]->isOn());
}

TEST_F(UiTest, SliderKeepsItsValueInRangeAndDrivesItsFill) {
  auto* canvas = MakeCanvas();
  auto* fill = GameObject::Create("fill", &canvas->gameObject())->AddComponent<Image>();
  fill->type = Image::Type::Filled;
  auto* slider = canvas->gameObject().AddComponent<Slider>();
  slider->fillImage = fill;
  slider->maxValue = 50;
  std::vector<float> seen;
  slider->onValueChanged.AddListener([&](float v) { seen.push_back(v); });

  struct Case {
    float set, value, fill;
  };
  // The rows run in order on one slider. 80 is clamped to 50, so setting 50 next is no change and
  // adds nothing to the events.
  for (const Case& c : std::vector<Case>{{25, 25, 0.5f}, {80, 50, 1}, {50, 50, 1}, {-3, 0, 0}}) {
    slider->setValue(c.set);
    EXPECT_FLOAT_EQ(slider->value(), c.value);
    EXPECT_FLOAT_EQ(fill->fillAmount, c.fill);
  }
  EXPECT_EQ(seen, (std::vector<float>{25, 50, 0}));  // no event when clamping changes nothing

  slider->setValue(40);
  slider->maxValue = 20;  // the range moved under the value
  // The value is held to the new range without a setValue call, and no event is raised for it.
  // Only the 40 was added to the three events seen so far.
  EXPECT_FLOAT_EQ(slider->value(), 20);
  EXPECT_FLOAT_EQ(slider->normalizedValue(), 1);

  slider->wholeNumbers = true;
  // Whole numbers round to the nearest, 7.6 to 8, rather than cutting off the fraction.
  slider->SetValueWithoutNotify(7.6f);
  EXPECT_FLOAT_EQ(slider->value(), 8);
  tugbeat::test::LogCapture log;
  // NaN compares false with everything and can slip through a plain clamp, so it has to be turned
  // away by itself: the old value stays, a line is logged and no event fires.
  slider->setValue(std::nanf(""));
  EXPECT_FLOAT_EQ(slider->value(), 8);
  EXPECT_TRUE(log.Contains("not a number"));
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(UiTest, SetNativeSizeTakesTheSpritesPixels) {
  auto* canvas = MakeCanvas();
  auto* image = GameObject::Create("icon", &canvas->gameObject())->AddComponent<Image>();
  image->SetNativeSize();  // no sprite: unchanged
  EXPECT_EQ(image->transform().sizeDelta, (Vec2{100, 100}));
  auto sprite = std::make_shared<Sprite>();
  sprite->pixelWidth = 128;
  sprite->pixelHeight = 64;
  image->sprite = sprite;
  image->SetNativeSize();
  EXPECT_EQ(image->transform().size(), (Vec2{128, 64}));
}

}  // namespace

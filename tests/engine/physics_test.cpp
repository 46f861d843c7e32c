/*
 * Runs colliders through whole engine frames and checks the exact order of trigger messages, the
 * state IsTouching reports and the rectangles WorldBounds computes. Box builds each collider
 * together with a Listener, which appends what it hears to the shared g_log; tests then advance
 * with Frames and compare the log with a full expected list. The log outlives a test, so the
 * fixture clears it, and tests clear it again where only later messages matter. Boxes overlapping
 * at creation say nothing until a frame has run, while switching one off between frames reports at
 * once.
 */
#include "platform/engine/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Every trigger message, as "<receiver>+<other>" for a begin and "<receiver>-<other>" for an end.
std::vector<std::string> g_log;

class Listener : public Component {
 public:
  std::function<void(BoxCollider2D&)> onEnter;
  void OnTriggerEnter2D(BoxCollider2D& other) override {
    g_log.push_back(gameObject().name() + "+" + other.gameObject().name());
    // The line is logged before onEnter runs, so a begin stays ahead of an end that onEnter itself
    // causes.
    if (onEnter) onEnter(other);
  }
  void OnTriggerExit2D(BoxCollider2D& other) override {
    g_log.push_back(gameObject().name() + "-" + other.gameObject().name());
  }
};

// Moves its object in Update, and the physics step of the same frame already sees the new place:
// nine steps of 0.25 from -3 give -0.75, and the begin is expected in frame 9.
class Mover : public Component {
 public:
  Vec3 step{};
  void Update() override { transform().localPosition = transform().localPosition + step; }
};

class PhysicsTest : public tugbeat::test::EngineTest {
 protected:
  PhysicsTest() { g_log.clear(); }

  // The position is local, so under a parent the box lands where the parent's transform puts it.
  // Boxes act as triggers unless a test clears isTrigger, and the order of calls here sets the
  // order of messages later.
  static BoxCollider2D* Box(const std::string& name, Vec3 at, Vec2 size = {1, 1}, int layer = 0,
                            GameObject* parent = nullptr) {
    auto* go = GameObject::Create(name, parent);
    go->layer = layer;
    go->transform().localPosition = at;
    go->AddComponent<Listener>();
    auto* box = go->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
};

TEST_F(PhysicsTest, BoxMovedThroughATriggerBeginsAndEndsExactlyOnce) {
  // Target 1 wide at x=0; the arrow (1 wide) steps 0.25 per frame from x=-3 to x=+3.
  Box("target", {0, 0});
  auto* arrow = Box("arrow", {-3, 0});
  arrow->gameObject().AddComponent<Mover>()->step = {0.25f, 0, 0};
  std::vector<int> beginFrames, endFrames;
  // Steps of 0.25 are exact in binary, so the edges meet exactly: after frame 8 x is -1 and the
  // boxes only touch, which is no contact, and after frame 15 x is 0.75, still overlapping.
  for (int frame = 1; frame <= 24; ++frame) {
    size_t before = g_log.size();
    Frames(1);
    for (size_t i = before; i < g_log.size(); ++i)
      (g_log[i].find('+') != std::string::npos ? beginFrames : endFrames).push_back(frame);
  }
  // Overlap starts once the gap closes (x > -1) and stops when x reaches +1 (edges touch).
  EXPECT_EQ(g_log, (std::vector<std::string>{"target+arrow", "arrow+target", "target-arrow",
                                             "arrow-target"}));
  EXPECT_EQ(beginFrames, (std::vector<int>{9, 9}));  // x = -0.75
  EXPECT_EQ(endFrames, (std::vector<int>{16, 16}));  // x = +1
}

TEST_F(PhysicsTest, SwitchingABoxOffMidOverlapEndsTheContactBeforeTheCallReturns) {
  struct Case {
    const char* how;
    std::function<void(BoxCollider2D*)> switchOff;
  };
  // Each way runs between frames, where Destroy too has to end the contact before it returns.
  // Deactivating the parent also switches the target off, yet the pair must still end just once.
  const std::vector<Case> cases = {
      {"disable the box", [](BoxCollider2D* b) { b->setEnabled(false); }},
      {"deactivate the object", [](BoxCollider2D* b) { b->gameObject().SetActive(false); }},
      {"deactivate a parent", [](BoxCollider2D* b) { b->gameObject().parent()->SetActive(false); }},
      {"destroy the box", [](BoxCollider2D* b) { Destroy(b); }},
      {"destroy the object", [](BoxCollider2D* b) { Destroy(&b->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    g_log.clear();
    auto* holder = GameObject::Create("holder");
    auto* target = Box("target", {0, 0}, {1, 1}, 0, holder);
    auto* arrow = Box("arrow", {0.5f, 0}, {1, 1}, 0, holder);
    Frames(1);
    ASSERT_TRUE(arrow->IsTouching(*target));
    g_log.clear();
    c.switchOff(arrow);
    EXPECT_EQ(g_log, (std::vector<std::string>{"target-arrow", "arrow-target"}));
    EXPECT_FALSE(target->IsTouching(*arrow));
    Frames(2);
    EXPECT_EQ(g_log.size(), 2u) << "no second end and no new begin while switched off";
    DestroyImmediate(holder);
  }
}

TEST_F(PhysicsTest, DestroyInsideAFrameEndsTheContactByTheEndOfThatFrame) {
  auto* target = Box("target", {0, 0});
  Box("arrow", {0, 0});
  Frames(1);
  g_log.clear();
  struct Killer : Component {
    Handle<GameObject> victim;
    void Update() override { Destroy(victim.get()); }
  };
  GameObject::Create("killer")->AddComponent<Killer>()->victim = &target->gameObject();
  Frames(1);
  // The destroyed target's own Listener still has to log its end, so the message must go out
  // before that Listener is gone.
  EXPECT_EQ(g_log, (std::vector<std::string>{"target-arrow", "arrow-target"}));
}

TEST_F(PhysicsTest, SwitchedBackOnMidOverlapBeginsAgainAtTheNextStep) {
  Box("target", {0, 0});
  auto* arrow = Box("arrow", {0, 0});
  Frames(1);
  arrow->setEnabled(false);
  arrow->setEnabled(true);
  EXPECT_EQ(g_log.size(), 4u);  // begin pair, end pair; nothing yet for the re-enable
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"target+arrow", "arrow+target", "target-arrow",
                                             "arrow-target", "target+arrow", "arrow+target"}));
}

TEST_F(PhysicsTest, IgnoredLayersNeverTouchAndOnlyTriggersReport) {
  Physics2D::IgnoreLayerCollision(8, 9);
  Physics2D::IgnoreLayerCollision(9, 9);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(9, 8));
  Box("target", {0, 0}, {1, 1}, 8);
  Box("a", {0, 0}, {1, 1}, 9);
  Box("b", {0, 0}, {1, 1}, 9);
  auto* solid = Box("solid", {0, 0}, {1, 1}, 3);
  auto* wall = Box("wall", {0, 0}, {1, 1}, 3);
  auto* body = Box("body", {0, 0}, {1, 1}, 9);
  solid->isTrigger = wall->isTrigger = body->isTrigger = false;
  // Three frames, yet one begin per pair: a lasting overlap is not reported again. Of the 15
  // pairs, three are 8-9, three are 9-9 and three are two non-triggers, which leaves six pairs and
  // twelve messages.
  Frames(3);
  // All six overlap; 8-9 and 9-9 are ignored and two non-triggers never report.
  EXPECT_EQ(g_log, (std::vector<std::string>{"target+solid", "solid+target", "target+wall",
                                             "wall+target", "a+solid", "solid+a", "a+wall",
                                             "wall+a", "b+solid", "solid+b", "b+wall", "wall+b"}));
  g_log.clear();
  // Allowing 8-9 again brings in target with a, b and body at the next step; body is no trigger,
  // but target is, and one trigger in a pair is enough.
  Physics2D::IgnoreLayerCollision(8, 9, false);
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"target+a", "a+target", "target+b", "b+target",
                                             "target+body", "body+target"}));
  g_log.clear();
  // Ignoring the layers of boxes already in contact ends those contacts at the next step. The
  // target's contacts with solid and wall are 8-3 and carry on unreported.
  Physics2D::IgnoreLayerCollision(3, 9);
  Frames(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a-solid", "solid-a", "a-wall", "wall-a", "b-solid",
                                             "solid-b", "b-wall", "wall-b"}));
}

TEST_F(PhysicsTest, OutOfRangeLayersAreRefusedWithAMessage) {
  tugbeat::test::LogCapture log;
  Physics2D::IgnoreLayerCollision(8, 40);
  EXPECT_TRUE(log.Contains("layers are 0 to 31"));
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(8, 40));
}

TEST_F(PhysicsTest, EventsComeInRegistrationOrderEveryRun) {
  // Creation order c, a, b runs against both the names and the layer numbers 2, 1, 0, so sorting
  // by either would change the list. The lambda returns a copy of the log, which the second run's
  // clear cannot touch.
  auto run = [&] {
    g_log.clear();
    auto* root = GameObject::Create("root");
    Box("c", {0, 0}, {1, 1}, 2, root);
    Box("a", {0, 0}, {1, 1}, 1, root);
    Box("b", {0.2f, 0}, {1, 1}, 0, root);
    Frames(1);
    DestroyImmediate(root);
    return g_log;
  };
  auto first = run();
  EXPECT_EQ(first, (std::vector<std::string>{"c+a", "a+c", "c+b", "b+c", "a+b", "b+a", "c-a", "a-c",
                                             "c-b", "b-c", "a-b", "b-a"}));
  EXPECT_EQ(run(), first);
}

TEST_F(PhysicsTest, ABoxSwitchedOffByItsOwnBeginStillHearsPairedMessages) {
  auto* target = Box("target", {0, 0});
  auto* arrow = Box("arrow", {0, 0});
  // The older box hears the begin first and switches the newer one off on the spot.
  target->gameObject().GetComponent<Listener>()->onEnter = [](BoxCollider2D& other) {
    // This runs before the arrow has heard its own begin. It then gets neither begin nor end,
    // while the target, which did hear a begin, gets the matching end.
    other.setEnabled(false);
  };
  Frames(2);
  EXPECT_EQ(g_log, (std::vector<std::string>{"target+arrow", "target-arrow"}));
  EXPECT_FALSE(target->IsTouching(*arrow));
}

// The broad phase skips pairs that cannot touch; the contacts must still be exactly those of
// testing every pair: boxes of many widths in and between lanes, on layers that collide with
// themselves or not, some solid, some changing layer, one with no place along x at all.
TEST_F(PhysicsTest, ContactsAreThoseOfTestingEveryPair) {
  std::mt19937 rng(11);
  auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
  Physics2D::IgnoreLayerCollision(1, 1);
  Physics2D::IgnoreLayerCollision(0, 2);
  std::vector<BoxCollider2D*> boxes;
  const float widths[] = {0, 0.25f, 0.5f, 1, 1, 3};
  for (int i = 0; i < 70; ++i) {
    const float x = i % 3 == 0 ? static_cast<float>(pick(4)) : static_cast<float>(pick(400)) / 100;
    const float w = widths[pick(6)];
    auto* box = Box("b" + std::to_string(i), {x, static_cast<float>(pick(8)), 0}, {w, 1}, pick(3));
    box->isTrigger = pick(5) != 0;
    box->gameObject().AddComponent<Mover>()->step = {static_cast<float>(pick(3) - 1) * 0.125f,
                                                     static_cast<float>(pick(5) - 2) * 0.25f, 0};
    boxes.push_back(box);
  }
  boxes[5]->transform().localPosition.x = std::numeric_limits<float>::quiet_NaN();
  boxes[6]->size.x = std::numeric_limits<float>::infinity();
  auto touches = [](const BoxCollider2D& p, const BoxCollider2D& q) {
    if (!p.isTrigger && !q.isTrigger) return false;
    if (Physics2D::GetIgnoreLayerCollision(p.gameObject().layer, q.gameObject().layer))
      return false;
    const Rect a = p.WorldBounds(), b = q.WorldBounds();
    // Written as "not separated", with >= so that touching edges are no contact. Comparisons with
    // NaN are false, so a box without an x is never separated along x and y alone decides; four
    // overlap tests joined by && would say it touches nothing.
    return !(a.x >= b.x + b.width || b.x >= a.x + a.width || a.y >= b.y + b.height ||
             b.y >= a.y + a.height);
  };
  int contacts = 0;
  for (int frame = 0; frame < 80; ++frame) {
    if (frame % 10 == 5) boxes[static_cast<size_t>(pick(70))]->gameObject().layer = pick(3);
    // The movers run before the physics step in this frame, so the bounds read below are those the
    // step worked with.
    Frames(1);
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        const bool expected = touches(*boxes[i], *boxes[j]);
        contacts += expected;
        ASSERT_EQ(boxes[i]->IsTouching(*boxes[j]), expected)
            << "frame " << frame << ": " << boxes[i]->gameObject().name() << " and "
            << boxes[j]->gameObject().name();
      }
  }
  EXPECT_GT(contacts, 1000) << "the scene should keep boxes meeting";
}

TEST_F(PhysicsTest, WorldBoundsFollowParentsOffsetsAndNegativeScale) {
  struct Case {
    const char* what;
    Vec3 parentPos, parentScale, localPos, localScale;
    Vec2 offset;
    Rect expected;
  };
  const std::vector<Case> cases = {
      {"plain", {0, 0, 0}, {1, 1, 1}, {2, 3, 0}, {1, 1, 1}, {0, 0}, {1.5f, 2.5f, 1, 1}},
      {"offset", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, -1}, {0.5f, -1.5f, 1, 1}},
      {"scaled parent", {1, 0, 0}, {2, 2, 1}, {1, 0, 0}, {1, 1, 1}, {0.5f, 0}, {3, -1, 2, 2}},
      {"mirrored", {0, 0, 0}, {1, 1, 1}, {0, 0, 0}, {-2, 1, 1}, {1, 0}, {-3, -0.5f, 2, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = GameObject::Create("p");
    parent->transform().localPosition = c.parentPos;
    parent->transform().localScale = c.parentScale;
    auto* box = Box("b", c.localPos, {1, 1}, 0, parent);
    box->transform().localScale = c.localScale;
    box->offset = c.offset;
    // No frame has run: the bounds come straight from the current transforms. For the scaled
    // parent the centre is 1 + 2 * (1 + 0.5) = 4 and the width 2, so x is 3; for the mirrored box
    // the offset flips to -2 while the width stays positive, so x is -3.
    Rect r = box->WorldBounds();
    EXPECT_FLOAT_EQ(r.x, c.expected.x);
    EXPECT_FLOAT_EQ(r.y, c.expected.y);
    EXPECT_FLOAT_EQ(r.width, c.expected.width);
    EXPECT_FLOAT_EQ(r.height, c.expected.height);
    DestroyImmediate(parent);
  }
}

TEST_F(PhysicsTest, BoxesUnderTurnedParentsSitWhereTheirTransformPutsThem) {
  // Two turned levels, the inner one scaled: the turns apply nearest parent first.
  auto* outer = GameObject::Create("outer");
  outer->transform().localEulerAngles = {0, 0, 90};
  auto* inner = GameObject::Create("inner", outer);
  inner->transform().localPosition = {1, 0, 0};
  inner->transform().localEulerAngles = {0, 0, -30};
  inner->transform().localScale = {2, 2, 1};
  // The scale comes first, giving (2, 1), then the -30 turn, the shift by 1 and the 90 turn, which
  // puts the centre near (0.13, 3.23).
  auto* box = Box("box", {1, 0.5f, 0}, {1, 0.5f}, 0, inner);
  const Vec3 centre = box->transform().position();
  const Rect r = box->WorldBounds();
  EXPECT_NEAR(r.x + r.width / 2, centre.x, 1e-5);
  EXPECT_NEAR(r.y + r.height / 2, centre.y, 1e-5);
  // The turns move the centre but do not widen the rectangle: it stays axis-aligned at size times
  // scale, 1 * 2 by 0.5 * 2.
  EXPECT_FLOAT_EQ(r.width, 2);
  EXPECT_FLOAT_EQ(r.height, 1);

  auto* probe = Box("probe", centre, {0.1f, 0.1f});
  probe->isTrigger = true;
  Frames(1);
  EXPECT_TRUE(box->IsTouching(*probe));
  EXPECT_EQ(g_log, (std::vector<std::string>{"box+probe", "probe+box"}));
}

}  // namespace

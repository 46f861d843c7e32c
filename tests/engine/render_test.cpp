/*
 * Builds small scenes and checks what the renderer would be told to draw: sizes, sorting ranks,
 * camera mapping and above all the DrawList. Its Build collects world sprites, ordered by layer
 * rank, then sortingOrder, then place in the tree, and puts canvas items after them, each with its
 * world and screen rectangle, rotation and colour. World sprites depend on a main camera, canvases
 * do not. Objects are mostly made through small helpers, and Names turns a list into object names
 * so that order can be compared as a whole.
 */
#include "platform/engine/render.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/render_list.h"
#include "platform/engine/object.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"

namespace {

using namespace eng;

// Only sizes are set, no picture data. Pixels divided by ppu give the natural size in world units:
// 256 x 128 at 100 is 2.56 x 1.28.
std::shared_ptr<Sprite> MakeSprite(int w, int h, Vec2 pivot = {0.5f, 0.5f}, float ppu = 100) {
  auto s = std::make_shared<Sprite>();
  s->pixelWidth = w;
  s->pixelHeight = h;
  s->pivot = pivot;
  s->pixelsPerUnit = ppu;
  return s;
}

class RenderTest : public tugbeat::test::EngineTest {
 protected:
  // The fixture's 1080x1920 screen with orthographic size 5: 192 pixels per world unit.
  Camera* MakeCamera(const std::string& name = "Main Camera",
                     const std::string& tag = "MainCamera") {
    auto* go = GameObject::Create(name);
    go->tag = tag;
    return go->AddComponent<Camera>();
  }
  static SpriteRenderer* MakeRenderer(const std::string& name, const std::string& layer = "Default",
                                      int order = 0, GameObject* parent = nullptr) {
    auto* r = GameObject::Create(name, parent)->AddComponent<SpriteRenderer>();
    r->sprite = MakeSprite(100, 100);
    r->sortingLayerName = layer;
    r->sortingOrder = order;
    return r;
  }
  // Reads each name through the item's source pointer, so the objects must still be alive when
  // this is called.
  static std::vector<std::string> Names(const DrawList& list) {
    std::vector<std::string> out;
    for (const DrawItem& item : list.items()) out.push_back(item.source->gameObject().name());
    return out;
  }
};

TEST_F(RenderTest, DrawnSizeIsTheSetOrNaturalSizeTimesTheAbsoluteScale) {
  struct Case {
    const char* what;
    Vec2 size;
    Vec3 parentScale, scale;
    Vec2 expected;
  };
  // A set size of {0, 0} means the sprite's natural size, which the parent's scale then
  // multiplies: 2.56 * 2 and 1.28 * 0.5. Negative scales count without their sign, so 3 * |-2| is
  // 6.
  const std::vector<Case> cases = {
      {"natural", {0, 0}, {1, 1, 1}, {1, 1, 1}, {2.56f, 1.28f}},
      {"set size", {4, 3}, {1, 1, 1}, {1, 1, 1}, {4, 3}},
      {"scaled parent", {0, 0}, {2, 0.5f, 1}, {1, 1, 1}, {5.12f, 0.64f}},
      {"mirrored", {4, 3}, {1, 1, 1}, {-1, -2, 1}, {4, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto* parent = GameObject::Create("p");
    parent->transform().localScale = c.parentScale;
    auto* r = GameObject::Create("r", parent)->AddComponent<SpriteRenderer>();
    r->sprite = MakeSprite(256, 128);
    r->size = c.size;
    r->transform().localScale = c.scale;
    EXPECT_FLOAT_EQ(r->DrawnSize().x, c.expected.x);
    EXPECT_FLOAT_EQ(r->DrawnSize().y, c.expected.y);
    DestroyImmediate(parent);
  }
  auto* empty = GameObject::Create("e")->AddComponent<SpriteRenderer>();
  EXPECT_EQ(empty->DrawnSize(), (Vec2{0, 0}));
}

TEST_F(RenderTest, SortingLayersRankBackToFrontWithUnknownNamesAsDefault) {
  EXPECT_EQ(SortingLayers::Rank("Default"), 0);
  EXPECT_EQ(SortingLayers::Rank("Anything"), 0);
  SortingLayers::Set({"Background", "Characters", "Arrows"});
  EXPECT_EQ(SortingLayers::Rank("Default"), 0);  // put first when left out
  EXPECT_EQ(SortingLayers::Rank("Background"), 1);
  EXPECT_EQ(SortingLayers::Rank("Arrows"), 3);
  EXPECT_EQ(SortingLayers::Rank("Typo"), 0);
  // Set replaces the whole list. Default now stands where it is named, at 1, and an unknown name
  // follows it there instead of staying at 0.
  SortingLayers::Set({"Background", "Default", "Front"});
  EXPECT_EQ(SortingLayers::Rank("Background"), 0);
  EXPECT_EQ(SortingLayers::Rank("Typo"), 1);
}

TEST_F(RenderTest, MainCameraIsTheEnabledTaggedOneElseTheFirstEnabled) {
  EXPECT_EQ(Camera::main(), nullptr);
  // The empty tags override the helper's default, so neither counts as tagged and creation order
  // decides.
  auto* first = MakeCamera("first", "");
  auto* second = MakeCamera("second", "");
  EXPECT_EQ(Camera::main(), first);
  // Made last, yet it wins by its tag; with its object inactive it stops counting, as a disabled
  // camera does.
  auto* tagged = MakeCamera("tagged", "MainCamera");
  EXPECT_EQ(Camera::main(), tagged);
  tagged->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), first);
  first->setEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  DestroyImmediate(&second->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, WorldAndScreenPointsMapThroughTheOrthographicView) {
  auto* cam = MakeCamera();
  cam->transform().localPosition = {1, 2, -10};
  struct Case {
    float orthographicSize;
    Vec3 world;
    Vec2 screen;
  };
  const std::vector<Case> cases = {
      {5, {1, 2, 0}, {540, 960}},       // the camera's own spot is the screen centre
      {5, {1, 7, 0}, {540, 1920}},      // orthographic size above it is the top edge
      {5, {-1.8125f, 2, 0}, {0, 960}},  // half the width: 540 px / 192 px per unit
      {8.5f, {1, -6.5f, 0}, {540, 0}},  // a taller view on tall phones
  };
  for (const Case& c : cases) {
    // The size is half the visible height: 1920 / (2 * 5) gives 192 pixels per unit. With 8.5 it
    // is about 113, and y = -6.5, which is 8.5 below the camera, lands on the bottom edge at 0.
    cam->orthographicSize = c.orthographicSize;
    Vec2 s = cam->WorldToScreenPoint(c.world);
    EXPECT_NEAR(s.x, c.screen.x, 1e-3);
    EXPECT_NEAR(s.y, c.screen.y, 1e-3);
    Vec3 w = cam->ScreenToWorldPoint(c.screen);
    EXPECT_NEAR(w.x, c.world.x, 1e-5);
    EXPECT_NEAR(w.y, c.world.y, 1e-5);
    // Screen points come back on the plane z = 0, not at the camera's own depth of -10.
    EXPECT_EQ(w.z, 0);
  }
}

TEST_F(RenderTest, DrawListOrdersSpritesByLayerOrderAndTreeThenCanvasesOnTop) {
  SortingLayers::Set({"Background", "Default", "Front"});
  MakeCamera()->backgroundColor = {0.1f, 0.2f, 0.3f, 1};
  // Created first but drawn last: sortingOrder ranks canvases ahead of creation order.
  auto* top = GameObject::Create("ui-top")->AddComponent<Canvas>();
  top->sortingOrder = 10;
  GameObject::Create("popup", &top->gameObject())->AddComponent<Image>();
  MakeRenderer("front", "Front");
  MakeRenderer("default-5", "Default", 5);
  MakeRenderer("default-0-a", "Default", 0);
  MakeRenderer("default-0-b", "Default", 0);
  // Order 99 does not lift it, because the layer is compared before sortingOrder.
  MakeRenderer("bg", "Background", 99);
  MakeRenderer("hidden")->gameObject().SetActive(false);
  MakeRenderer("disabled")->setEnabled(false);
  // A renderer without a sprite is left out, while the Images below have no sprite either and are
  // still listed.
  MakeRenderer("no-sprite")->sprite = nullptr;
  auto* low = GameObject::Create("ui-low")->AddComponent<Canvas>();
  auto* panel = GameObject::Create("panel", &low->gameObject());
  panel->AddComponent<Image>();
  GameObject::Create("label", panel)->AddComponent<Text>();
  GameObject::Create("after", &low->gameObject())->AddComponent<Image>();
  GameObject::Create("off", &low->gameObject())->AddComponent<Image>()->setEnabled(false);
  // The Image inside stays enabled itself; the disabled canvas is what keeps it out of the list.
  auto* closed = GameObject::Create("ui-closed")->AddComponent<Canvas>();
  GameObject::Create("in-closed", &closed->gameObject())->AddComponent<Image>();
  closed->setEnabled(false);

  DrawList list;
  list.Build();
  EXPECT_EQ(Names(list), (std::vector<std::string>{"bg", "default-0-a", "default-0-b", "default-5",
                                                   "front", "panel", "label", "after", "popup"}));
  EXPECT_EQ(list.clearColor(), (Color{0.1f, 0.2f, 0.3f, 1}));

  // The same scene builds the same list again, from the storage of the first build.
  const DrawItem* storage = list.items().data();
  list.Build();
  EXPECT_EQ(list.items().data(), storage);
  // Nine again, not eighteen: a build replaces the previous items.
  EXPECT_EQ(list.items().size(), 9u);
}

TEST_F(RenderTest, WorldSpritesNeedACamera) {
  MakeRenderer("sprite");
  auto* ui = GameObject::Create("ui");
  ui->AddComponent<Canvas>();
  GameObject::Create("img", ui)->AddComponent<Image>();
  DrawList list;
  list.Build();
  EXPECT_EQ(Names(list), std::vector<std::string>{"img"});
}

TEST_F(RenderTest, SpriteItemsCarryWorldAndScreenRectanglesFlipsAndColour) {
  MakeCamera();
  auto* r = MakeRenderer("boy");
  r->sprite = MakeSprite(200, 100, {0.25f, 0});  // 2 x 1 units, pivot at the left foot
  r->transform().localPosition = {1, -1, 0};
  // The turn is carried in rotation alone: rect and screenRect below are those of the unturned
  // box.
  r->transform().localEulerAngles = {0, 0, 30};
  r->transform().localScale = {-1, 1, 1};
  r->color = {1, 0.5f, 0.5f, 0.25f};
  DrawList list;
  list.Build();
  ASSERT_EQ(list.items().size(), 1u);
  const DrawItem& item = list.items()[0];
  EXPECT_EQ(item.kind, DrawItem::Kind::Sprite);
  EXPECT_EQ(item.sprite, r->sprite.get());
  EXPECT_TRUE(item.flipX);  // mirrored by its scale, not by its flag
  EXPECT_FALSE(item.flipY);
  EXPECT_FLOAT_EQ(item.pivot.x, 0.75f);
  // Mirrored, the pivot sits three quarters along: the box spans x -0.5 .. 1.5.
  EXPECT_FLOAT_EQ(item.rect.x, -0.5f);
  EXPECT_FLOAT_EQ(item.rect.y, -1);
  EXPECT_FLOAT_EQ(item.rect.width, 2);
  EXPECT_FLOAT_EQ(item.rect.height, 1);
  // The camera sits at the origin, which is pixel (540, 960), so the left edge at -0.5 becomes 444
  // and the bottom at -1 becomes 768.
  EXPECT_FLOAT_EQ(item.screenRect.x, 540 - 0.5f * 192);
  EXPECT_FLOAT_EQ(item.screenRect.y, 960 - 192);
  EXPECT_FLOAT_EQ(item.screenRect.width, 2 * 192);
  EXPECT_FLOAT_EQ(item.rotation, 30);
  EXPECT_EQ(item.color, r->color);

  r->flipX = true;  // flag and mirror cancel out
  list.Build();
  EXPECT_FALSE(list.items()[0].flipX);
}

// A button that cannot be pressed now is drawn darker, its label with it, so it looks it.
TEST_F(RenderTest, AButtonThatCannotBePressedIsDrawnDarker) {
  auto* canvas = GameObject::Create("ui")->AddComponent<Canvas>();
  auto* go = GameObject::Create("spin", &canvas->gameObject());
  go->AddComponent<Image>()->color = {1, 0.5f, 1, 1};
  auto* button = go->AddComponent<Button>();
  go->transform().sizeDelta = {200, 100};
  auto* label = GameObject::Create("label", go);
  label->AddComponent<Text>()->text = "SPIN";
  DrawList list;
  list.Build();
  ASSERT_EQ(list.items().size(), 2u);
  EXPECT_FLOAT_EQ(list.items()[0].color.r, 1);
  button->interactable = false;
  list.Build();
  // The limits are 0.6 of the starting 1 and 0.5, so they demand a darkening of both channels
  // without fixing the exact factor.
  EXPECT_LT(list.items()[0].color.r, 0.6f);
  EXPECT_LT(list.items()[0].color.g, 0.3f);
  EXPECT_FLOAT_EQ(list.items()[0].color.a, 1) << "darker, not see-through";
  EXPECT_LT(list.items()[1].color.r, 0.6f) << "the label too";
}

TEST_F(RenderTest, CanvasItemsCarryFillTextAndTheirPlaceOnAScaledScreen) {
  // The old runtime is destroyed first; assigning the new one directly would construct it while
  // the old one still existed.
  runtime_.reset();
  RuntimeOptions o = Options();
  o.screenWidth = 540;
  o.screenHeight = 960;
  runtime_ = std::make_unique<Runtime>(o);

  auto* canvas = GameObject::Create("ui")->AddComponent<Canvas>();
  auto* wheel = GameObject::Create("wheel", &canvas->gameObject());
  auto* image = wheel->AddComponent<Image>();
  image->type = Image::Type::Filled;
  image->fillMethod = Image::FillMethod::Radial360;
  image->fillAmount = 0.3f;
  image->color = {1, 1, 1, 0.5f};
  wheel->transform().sizeDelta = {400, 400};
  wheel->transform().localEulerAngles = {0, 0, 90};
  auto* label = GameObject::Create("label", wheel);
  auto* text = label->AddComponent<Text>();
  text->text = "x5";
  text->fontSize = 60;
  text->alignment = Text::Align::Left;
  // With the parent turned by 90, the offset (100, 0) becomes (0, 100), so the label's centre is
  // 100 above the wheel's at (540, 960).
  label->transform().anchoredPosition = {100, 0};  // turns with the wheel: ends up above it
  label->transform().sizeDelta = {80, 40};

  DrawList list;
  list.Build();
  ASSERT_EQ(list.items().size(), 2u);
  const DrawItem& w = list.items()[0];
  EXPECT_EQ(w.kind, DrawItem::Kind::Image);
  EXPECT_EQ(w.sprite, nullptr);
  EXPECT_EQ(w.fillMethod, Image::FillMethod::Radial360);
  EXPECT_FLOAT_EQ(w.fillAmount, 0.3f);
  EXPECT_FLOAT_EQ(w.color.a, 0.5f);
  EXPECT_FLOAT_EQ(w.rotation, 90);
  // rect stays in the 1080 x 1920 canvas units, where the centred 400 wide wheel starts at 540 -
  // 200. screenRect and pixelFontSize are halved for the 540 wide screen: 340 becomes 170 and a 60
  // font becomes 30.
  EXPECT_FLOAT_EQ(w.rect.x, 340);
  EXPECT_FLOAT_EQ(w.screenRect.x, 170);  // half-size screen
  EXPECT_FLOAT_EQ(w.screenRect.width, 200);

  const DrawItem& t = list.items()[1];
  EXPECT_EQ(t.kind, DrawItem::Kind::Text);
  EXPECT_EQ(t.text, "x5");
  EXPECT_EQ(t.fontSize, 60);
  EXPECT_FLOAT_EQ(t.pixelFontSize, 30);
  EXPECT_EQ(t.alignment, Text::Align::Left);
  EXPECT_NEAR(t.rect.Center().x, 540, 1e-3);
  EXPECT_NEAR(t.rect.Center().y, 960 + 100, 1e-3);
  EXPECT_FLOAT_EQ(t.rotation, 90);
}

}  // namespace

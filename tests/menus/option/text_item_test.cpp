// The text pop: each enabling shows a random picture of its list, rises 0.5 over 0.3 s,
// falls back while fading over the next 0.3 s and switches itself off.
#include "menus/option/text_item.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "platform/engine/resources.h"
#include "platform/engine/ui.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {
namespace {

class TextItemTest : public EngineTest {
 protected:
  // The object is switched off before its components are added, so the first enabling comes from a
  // test, when the picture list is already filled. The start height is taken before any pop has
  // moved it.
  TextItemTest() {
    eng::GameObject* canvas = eng::GameObject::Create("Canvas");
    canvas->AddComponent<eng::Canvas>();
    go = eng::GameObject::Create("txtHit", canvas);
    go->transform().isRect = true;
    go->SetActive(false);
    image = go->AddComponent<eng::Image>();
    item = go->AddComponent<Core::TextItem>();
    for (int i = 0; i < 4; ++i)
      item->lsSprites.push_back(
          eng::Resources::Load<eng::Sprite>("UI/HitTexts/hit_text_" + std::to_string(i)));
    start = go->transform().position().y;
  }
  float Rise() const { return go->transform().position().y - start; }
  // Compares with the loaded sprites themselves, so a picture from anywhere else would not count.
  bool FromList() const {
    return std::find(item->lsSprites.begin(), item->lsSprites.end(), image->sprite) !=
           item->lsSprites.end();
  }

  eng::GameObject* go = nullptr;
  eng::Image* image = nullptr;
  Core::TextItem* item = nullptr;
  float start = 0;
};

TEST_F(TextItemTest, RisesFallsFadesAndSwitchesOffThenReplaysOnEachEnabling) {
  // About 0.028 per frame, so the checks below allow an error of two frames, about 0.056.
  constexpr float kFrame = 0.5f / 0.3f / 60;  // distance moved in one frame
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // A transparent red that the pop must overwrite. Without it, the check for white could pass on
    // an untouched colour.
    image->color = {1, 0, 0, 0};
    go->SetActive(true);
    ASSERT_NE(image->sprite, nullptr);
    EXPECT_TRUE(FromList());
    EXPECT_EQ(image->color, eng::Color::White()) << "white, full opacity";
    EXPECT_EQ(go->transform().sizeDelta, eng::Vec2(320, 120)) << "natural size";

    Seconds(0.15);
    EXPECT_NEAR(Rise(), 0.25f, 2 * kFrame) << "linear rise";
    EXPECT_FLOAT_EQ(image->color.a, 1);
    Seconds(0.15);
    EXPECT_NEAR(Rise(), 0.5f, 2 * kFrame);
    // Now 0.45 s in, halfway through the fall: the height is back at 0.25 and the opacity near one
    // half, hence the wide limits.
    Seconds(0.15);
    EXPECT_NEAR(Rise(), 0.25f, 2 * kFrame);
    EXPECT_GT(image->color.a, 0.2f);
    EXPECT_LT(image->color.a, 0.8f);
    // 0.65 s in total, past the 0.6 s of the whole pop. Height and opacity must end at their final
    // values, as the second round starts from the same place.
    Seconds(0.2);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_NEAR(Rise(), 0, 1e-4);
    EXPECT_NEAR(image->color.a, 0, 1e-4);
  }
}

TEST_F(TextItemTest, PicturesAreDrawnFromTheWholeList) {
  std::set<const eng::Sprite*> seen;
  // Switching off at once makes the next SetActive a new enabling, and so a new draw. With four
  // pictures drawn evenly, 40 draws miss one about once in 25,000 runs.
  for (int i = 0; i < 40; ++i) {
    go->SetActive(true);
    seen.insert(image->sprite.get());
    go->SetActive(false);
  }
  EXPECT_EQ(seen.size(), item->lsSprites.size());
}

}  // namespace
}  // namespace tugbeat::test

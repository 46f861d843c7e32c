// The tutorial's lesson words: where the timeline puts them, and what the player sees of them
// in the real battle.
#include "gameplay/session/lesson_cues.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "platform/engine/render.h"
#include "platform/engine/ui.h"
#include "support/battle_fixture.h"

namespace tugbeat::test {
namespace {

using Core::ArrowDataItem;
using Core::LessonCue;
using Core::LessonCues;

// --- from the timeline ----------------------------------------------------------------------

struct Note {
  float ms;
  int lane;
  float tailMs = 0;
  bool mustHit = true;
};

std::vector<ArrowDataItem> Timeline(const std::vector<Note>& notes) {
  std::vector<ArrowDataItem> out;
  for (const Note& n : notes) out.emplace_back(n.ms, n.lane, n.tailMs, n.mustHit);
  return out;
}

TEST(LessonCuesBuild, FirstPlayerNoteOfEachKindOneLeadAhead) {
  constexpr float kDelay = 0.1f;  // note time to arrival
  auto cue = [&](const char* text, float noteSeconds, float hideAt = -1) {
    const float show = noteSeconds + kDelay - LessonCues::kLead;
    return LessonCue{text, show, hideAt < 0 ? show + LessonCues::kShown : hideAt};
  };
  struct Case {
    const char* what;
    std::vector<Note> notes;
    std::vector<LessonCue> cues;
  };
  const Case cases[] = {
      {"the opponent's hold and chord, a short tail, a laneless note and a same-lane pair "
       "teach nothing",
       {{2000, 1, 900, false},
        {2500, 0, 0, false},
        {2540, 2, 0, false},
        {3000, 0},
        {3500, 1, 300},
        {6000, 2, 800},
        {7000, -1},
        {8000, 3},
        {8050, 3},
        {9000, 0},
        {9060, 2}},
       {cue("TAP!", 3), cue("HOLD!", 6), cue("TOGETHER!", 9)}},
      {"a chord on one time",
       {{3000, 0}, {5000, 1}, {5000, 3}},
       {cue("TAP!", 3), cue("TOGETHER!", 5)}},
      {"lanes 100 ms apart are no chord", {{3000, 0}, {3100, 1}}, {cue("TAP!", 3)}},
      {"a cue ends where the next begins",
       {{3000, 0}, {3500, 1, 800}},
       {cue("TAP!", 3, 3.5f + kDelay - LessonCues::kLead), cue("HOLD!", 3.5f)}},
      {"a hold first: cues in show order",
       {{3000, 0, 800}, {6000, 1}},
       {cue("HOLD!", 3), cue("TAP!", 6)}},
      {"only the opponent's notes", {{3000, 0, 0, false}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const auto got = LessonCues::Build(Timeline(c.notes), 1000.0f, kDelay);
    ASSERT_EQ(got.size(), c.cues.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_STREQ(got[i].text, c.cues[i].text) << i;
      EXPECT_NEAR(got[i].showAt, c.cues[i].showAt, 1e-4) << i;
      EXPECT_NEAR(got[i].hideAt, c.cues[i].hideAt, 1e-4) << i;
    }
  }
}

TEST(LessonCuesAt, ShowsFromItsStartUntilItsEnd) {
  const std::vector<LessonCue> cues = {{"TAP!", 2, 3.5f}, {"HOLD!", 5, 6.5f}};
  const std::pair<float, const char*> cases[] = {{1.99f, nullptr}, {2, "TAP!"},     {3.49f, "TAP!"},
                                                 {3.5f, nullptr},  {5.2f, "HOLD!"}, {7, nullptr}};
  for (auto [music, text] : cases) {
    const char* got = LessonCues::At(cues, music);
    EXPECT_EQ(std::string(got ? got : "-"), std::string(text ? text : "-")) << music;
  }
}

// --- in the battle --------------------------------------------------------------------------

bool Overlap(const eng::Rect& a, const eng::Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

// Canvas rectangle of a world sprite: the Main scene's camera shows 100 canvas units a world
// unit, centred on the canvas.
eng::Rect CanvasOf(const eng::SpriteRenderer& sr) {
  const eng::Vec3 p = sr.transform().position();
  const eng::Vec2 s = sr.DrawnSize();
  return {540 + 100 * (p.x - s.x / 2), 960 + 100 * (p.y - s.y / 2), 100 * s.x, 100 * s.y};
}

class LessonCueTest : public BattleTest {
 protected:
  /// The cue as the player sees it: its text while shown, else empty.
  std::string Shown() const {
    const auto& cue = gm()->Scene().uiGameplay->txtCue;
    return cue && cue->gameObject().activeInHierarchy() ? cue->text : "";
  }

  /// What else is on screen near the cue: hit texts (with their timing marks) and combo digits.
  std::vector<eng::Rect> PopupRects() const {
    std::vector<eng::Rect> out;
    for (const auto& go : gm()->Scene().uiGameplay->lsGoTexts) {
      if (!go || !go->activeInHierarchy()) continue;
      out.push_back(go->transform().CanvasRect());
      out.push_back(go->transform().Find("txtTiming")->CanvasRect());
    }
    eng::Transform* combos = gm()->Scene().comboCorrect->transform().parent();
    for (int i = 0; i < combos->childCount(); ++i) {
      auto* combo = combos->GetChild(i)->gameObject().GetComponent<Core::ComboCorrect>();
      if (!combo || !combo->gameObject().activeInHierarchy()) continue;
      for (eng::SpriteRenderer* digit : combo->listCombo)
        if (digit->enabled() && digit->sprite) out.push_back(CanvasOf(*digit));
    }
    return out;
  }
};

// TAP! ... HOLD! ... TOGETHER!, each a moment before the first arrow of its kind reaches the
// target and gone again, clear of the hit texts and the combo that pop while it shows.
TEST_F(LessonCueTest, TheTutorialShowsEachLessonsWordBeforeItsFirstArrow) {
  StartSong(0, 0, 0, Core::Difficult::Normal, true);
  ASSERT_EQ(gm()->Song().configSongData->nameSong, "Tutorial");

  struct Seen {
    std::string text;
    float from, to = -1;
  };
  std::vector<Seen> seen;
  std::set<std::tuple<float, int, bool>> arrows;  // arrival, lane, tail
  int framesWithPopups = 0;
  while (gm()->State() == Core::GameState::Playing && Music() < 200 &&
         !(seen.size() == 3 && seen.back().to >= 0)) {
    Frames(1);
    for (eng::Transform* lane : gm()->Scene().lsContainSpawnArrows)
      for (int i = 0; i < lane->childCount(); ++i) {
        auto* a = lane->GetChild(i)->gameObject().GetComponent<Core::Arrow>();
        if (a && a->gameObject().activeSelf())
          arrows.emplace(a->arrivalTime(), a->indexArrow(), a->trail()->gameObject().activeSelf());
      }
    const std::string now = Shown();
    if (!seen.empty() && seen.back().to < 0 && seen.back().text != now) seen.back().to = Music();
    if (!now.empty() && (seen.empty() || seen.back().to >= 0)) seen.push_back({now, Music()});
    if (now.empty()) continue;
    const eng::Rect cue = gm()->Scene().uiGameplay->goCue->transform().CanvasRect();
    const auto popups = PopupRects();
    framesWithPopups += popups.empty() ? 0 : 1;
    for (const eng::Rect& r : popups)
      ASSERT_FALSE(Overlap(cue, r)) << now << " covers a popup at " << r.x << "," << r.y;
  }
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0].text, "TAP!");
  EXPECT_EQ(seen[1].text, "HOLD!");
  EXPECT_EQ(seen[2].text, "TOGETHER!");
  EXPECT_GT(framesWithPopups, 0) << "no hit text or combo showed beside a cue";

  // The first arrival of each kind, as drawn.
  float tap = -1, hold = -1, chord = -1;
  const std::tuple<float, int, bool>* previous = nullptr;
  for (const auto& a : arrows) {
    const auto [at, lane, tail] = a;
    if (tail && hold < 0) hold = at;
    if (!tail && tap < 0) tap = at;
    if (previous && chord < 0 && std::get<1>(*previous) != lane &&
        at - std::get<0>(*previous) < 0.08f)
      chord = std::get<0>(*previous);
    previous = &a;
  }
  const float firsts[] = {tap, hold, chord};
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(seen[i].text);
    ASSERT_GT(firsts[i], 0);
    EXPECT_NEAR(firsts[i] - seen[i].from, LessonCues::kLead, 0.05) << "shown ahead of its arrow";
    EXPECT_NEAR(seen[i].to - seen[i].from, LessonCues::kShown, 0.05);
  }
  EXPECT_LT(seen[0].to, seen[1].from);
  EXPECT_LT(seen[1].to, seen[2].from);
}

// A cue on screen when the player leaves does not come back with the next song, and no other
// song shows one of its own.
TEST_F(LessonCueTest, NoOtherSongShowsACue) {
  StartSong(0, 0, 0, Core::Difficult::Easy, true);
  while (Shown().empty() && Music() < 60) Frames(1);
  ASSERT_EQ(Shown(), "TAP!");
  gm()->GotoHome();
  Frames(30);

  StartSong(0, 1, 0, Core::Difficult::Easy, true);
  EXPECT_TRUE(gm()->Cues().empty());
  const int before = gm()->score().Combo();
  while (Music() < 20) {
    ASSERT_EQ(Shown(), "") << "at " << Music();
    Frames(1);
  }
  EXPECT_GT(gm()->score().Combo(), before) << "the song's first notes were played";
}

}  // namespace
}  // namespace tugbeat::test

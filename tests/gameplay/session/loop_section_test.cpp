// The loop's marks, each snapped to its nearest note, on a small chart: single notes at 2, 3
// and 5 s, a three-note chord at 4 s (given out of order, as a timeline's lanes may be).
#include "gameplay/session/loop_section.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace tugbeat::test {
namespace {

const std::vector<float> kArrivals = {2.0f, 3.0f, 4.0f, 5.0f, 4.0f, 4.0f};

struct SnapCase {
  const char* what;
  float a, b;
  std::optional<Core::LoopSection> want;
};

TEST(LoopSectionTest, MarksSnapToTheNearestNoteOrAreRefused) {
  using S = Core::LoopSection;
  const SnapCase cases[] = {
      {"between two notes, each to its nearer one", 2.3f, 4.6f, S{2, 5}},
      {"a tie goes to the note inside the marks", 2.5f, 3.5f, S{3, 3}},
      {"exactly on notes", 3.0f, 5.0f, S{3, 5}},
      {"both marks on one note", 3.0f, 3.0f, S{3, 3}},
      {"before the first and after the last note", -1.0f, 60.0f, S{2, 5}},
      {"a chord's row is one arrival", 3.8f, 4.1f, S{4, 4}},
      {"end before start swaps them", 4.6f, 2.3f, S{2, 5}},
      {"no note between the marks", 3.2f, 3.7f, std::nullopt},
      {"both marks in the intro", 0.0f, 1.5f, std::nullopt},
      {"both after the last note", 5.5f, 9.0f, std::nullopt},
  };
  for (const SnapCase& c : cases) {
    const auto got = Core::SnapLoopSection(kArrivals, c.a, c.b);
    ASSERT_EQ(got.has_value(), c.want.has_value()) << c.what;
    if (!got) continue;
    EXPECT_FLOAT_EQ(got->from, c.want->from) << c.what;
    EXPECT_FLOAT_EQ(got->to, c.want->to) << c.what;
  }
  EXPECT_FALSE(Core::SnapLoopSection({}, 0, 100)) << "a chart without notes of the player";
}

}  // namespace
}  // namespace tugbeat::test

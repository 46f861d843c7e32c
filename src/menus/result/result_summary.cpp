/*
 * Fills the result panel from one finished play: text lines first, then a chart with song time
 * across and hit error upwards. The dots and miss marks are a fixed pool owned by the scene; Show
 * places as many as it needs and switches off the rest, so it can be called again with another
 * play. When there are more hits or misses than pictures, an even sample is drawn.
 */
#include "menus/result/result_summary.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gameplay/judging/accuracy.h"
#include "platform/engine/ui.h"

namespace Core {

namespace {

void SetText(const eng::Handle<eng::Text>& text, std::string value) {
  // Any label may be absent from the scene; its value is then dropped.
  if (text) text->text = std::move(value);
}

// The item that slot `k` of `used` slots shows when they stand for `total` items.
size_t Sample(size_t k, size_t used, size_t total) { return used >= total ? k : k * total / used; }

}  // namespace

std::string ResultSummary::TimingText(const PlaySummary& s) {
  if (s.lsHits.empty()) return "No hits";
  char buf[64];
  std::snprintf(buf, sizeof buf, "Mean %+d ms, spread %d ms",
                static_cast<int>(std::lround(s.meanErrorMs)),
                static_cast<int>(std::lround(s.spreadErrorMs)));
  return buf;
}

std::string ResultSummary::TiersText(const PlaySummary& s) {
  return "Perfect " + std::to_string(s.perfect) + "  Great " + std::to_string(s.great) + "  Good " +
         std::to_string(s.good) + "  OK " + std::to_string(s.ok);
}

void ResultSummary::Show(const PlaySummary& s) {
  // Without a play the panel is hidden and its old texts stay unread.
  gameObject().SetActive(s.hasPlay);
  if (!s.hasPlay) return;
  SetText(txtScore, "SCORE " + std::to_string(s.score));
  SetText(txtHits, "Hits " + std::to_string(s.hits));
  SetText(txtMisses, "Misses " + std::to_string(s.misses));
  SetText(txtCombo, "Longest combo " + std::to_string(s.maxCombo));
  SetText(txtTiming, TimingText(s));
  std::string best = s.isNewBest ? std::string("NEW BEST!") : "Best " + std::to_string(s.bestScore);
  // Normal speed goes unmentioned; 125 percent adds "at 1.25x".
  if (s.ratePercent != 100) {
    char rate[16];
    std::snprintf(rate, sizeof rate, "%.2fx", s.ratePercent / 100.0);
    best += std::string("  at ") + rate;
  }
  SetText(txtBest, best);
  SetText(txtGrade, Accuracy::Mark(Accuracy::GradeOf(s.accuracy), s.fullCombo, s.allPerfect));
  SetText(txtAccuracy, "Accuracy " + Accuracy::PercentText(s.accuracy));
  SetText(txtTiers, TiersText(s));

  // More hits than dots: an even sample over the song keeps its shape.
  const float length = s.songLength > 0 ? s.songLength : 1;
  // With a width of 800, a hit a quarter into the song lands at (0.25 - 0.5) * 800 = -200. Times
  // outside the song are held at the edges.
  auto xAt = [&](float songTime) {
    return (std::clamp(songTime / length, 0.0f, 1.0f) - 0.5f) * chartWidth;
  };
  // With no hits this is 0 and the loop only hides dots, so Sample is not asked to divide by zero.
  const size_t dots = std::min(lsDots.size(), s.lsHits.size());
  for (size_t k = 0; k < lsDots.size(); ++k) {
    eng::Image* dot = lsDots[k].get();
    if (!dot) continue;
    dot->gameObject().SetActive(k < dots);
    if (k >= dots) continue;
    // Three dots for ten hits show hits 0, 3 and 6.
    const PlaySummary::Hit& hit = s.lsHits[Sample(k, dots, s.lsHits.size())];
    // 75 ms late is half the range, so 35 units up at a half height of 70; errors past 150 ms sit
    // on the edge.
    const float y = std::clamp(hit.errorMs / kChartRangeMs, -1.0f, 1.0f) * chartHalfHeight;
    // Late hits above the line, early ones below, as on the battle's bar from left to right.
    dot->transform().anchoredPosition = {xAt(hit.songTime), y};
  }
  const size_t marks = std::min(lsMissMarks.size(), s.lsMissTimes.size());
  for (size_t k = 0; k < lsMissMarks.size(); ++k) {
    eng::Image* mark = lsMissMarks[k].get();
    if (!mark) continue;
    mark->gameObject().SetActive(k < marks);
    if (k < marks)
      mark->transform().anchoredPosition = {
          // A miss has no error to plot, so the marks share one row 14 units above the chart's top
          // edge.
          xAt(s.lsMissTimes[Sample(k, marks, s.lsMissTimes.size())]), chartHalfHeight + 14};
  }
}

int ResultSummary::VisibleDots() const {
  // Empty slots in the pool are skipped, and each dot's own active flag is what counts.
  return static_cast<int>(std::count_if(lsDots.begin(), lsDots.end(), [](const auto& d) {
    return d && d->gameObject().activeSelf();
  }));
}

}  // namespace Core

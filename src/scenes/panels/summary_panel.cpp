/*
 * Builds the box of result figures and the hit-error chart, and stores the parts in a
 * ResultSummary. The texts other than the late and early labels start empty, and the chart's marks
 * are made ahead as hidden pools, so the summary can be filled in later without creating objects.
 */
#include "scenes/panels/result_panels.h"

namespace Scenes {

namespace {

// The box height follows the font size at 1.4 times: 84 for size 60.
eng::Text* SummaryText(eng::GameObject* box, const std::string& name, eng::Vec2 pos, float width,
                       int size, eng::Color color = eng::Color::White()) {
  eng::Text* t = panel::AddText(panel::Rect(box, name, pos, {width, size * 1.4f}), "", size);
  t->color = color;
  return t;
}

eng::Image* Mark(eng::GameObject* parent, const std::string& name, eng::Vec2 size, eng::Color c) {
  eng::GameObject* go = panel::Rect(parent, name, {0, 0}, size);
  eng::Image* img = panel::AddImage(go);
  img->color = c;
  img->raycastTarget = false;
  go->SetActive(false);
  return img;
}

}  // namespace

Core::ResultSummary* BuildResultSummary(eng::GameObject* parent, eng::Vec2 pos) {
  using namespace panel;
  constexpr float kW = 920, kH = 540, kChartW = 800, kChartH = 150;
  constexpr int kDots = 160, kMissMarks = 60;
  eng::GameObject* box = Rect(parent, "goSummary", pos, {kW, kH});
  AddImage(box)->color = {0.09f, 0.07f, 0.16f, 0.88f};
  auto* s = box->AddComponent<Core::ResultSummary>();
  const eng::Color gold{1, 0.84f, 0.3f, 1}, soft{0.85f, 0.85f, 0.95f, 1};
  s->txtScore = SummaryText(box, "txtScore", {-60, 210}, 640, 60);
  s->txtGrade = SummaryText(box, "txtGrade", {330, 190}, 220, 84, gold);
  s->txtBest = SummaryText(box, "txtBest", {-60, 150}, 640, 34, gold);
  s->txtHits = SummaryText(box, "txtHits", {-220, 92}, 420, 38);
  s->txtMisses = SummaryText(box, "txtMisses", {220, 92}, 420, 38);
  s->txtCombo = SummaryText(box, "txtCombo", {-220, 40}, 420, 38);
  s->txtAccuracy = SummaryText(box, "txtAccuracy", {220, 40}, 420, 38);
  s->txtTiers = SummaryText(box, "txtTiers", {0, -6}, 860, 28, soft);
  s->txtTiming = SummaryText(box, "txtTiming", {0, -44}, 860, 28, soft);

  // The hit errors over the song: late above the line, early below, misses on top in red.
  eng::GameObject* chart = Rect(box, "imgChart", {0, -165}, {kChartW + 40, kChartH + 20});
  AddImage(chart)->color = {0, 0, 0, 0.45f};
  AddImage(Rect(chart, "imgCentre", {0, -8}, {kChartW + 20, 3}))->color = {1, 1, 1, 0.6f};
  SummaryText(chart, "txtLate", {-kChartW / 2 + 20, kChartH / 2 - 16}, 120, 22, soft)->text =
      "late";
  SummaryText(chart, "txtEarly", {-kChartW / 2 + 20, -kChartH / 2 - 8}, 120, 22, soft)->text =
      "early";
  // Shifted by -8 like the centre line, so y 0 inside the plot lies on that line.
  eng::GameObject* plot = Rect(chart, "goPlot", {0, -8}, {kChartW, kChartH});
  s->chartWidth = kChartW;
  // 75 - 8 = 67: a miss mark is 16 high, so one centred at 67 reaches 75, the plot's edge.
  s->chartHalfHeight = kChartH / 2 - 8;
  // The pools hold 160 dots and 60 miss marks and nothing here adds more, so code that places them
  // must stay within the sizes of the lists.
  for (int k = 0; k < kDots; ++k)
    s->lsDots.emplace_back(Mark(plot, "dot" + std::to_string(k), {9, 9}, {0.45f, 1, 0.55f, 1}));
  for (int k = 0; k < kMissMarks; ++k)
    s->lsMissMarks.emplace_back(
        Mark(plot, "miss" + std::to_string(k), {5, 16}, {1, 0.35f, 0.35f, 1}));
  return s;
}

}  // namespace Scenes

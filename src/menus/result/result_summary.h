#pragma once
// The play summary on the win and lose screens: score, grade and accuracy, hits, misses, the
// longest combo, the timing of the hits in milliseconds and a small picture of the hit errors
// over the song.
#include <string>
#include <vector>

#include "platform/engine/object.h"
#include "ui_manager/ui_param.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Core {

class ResultSummary : public eng::Component {
 public:
  /// Errors at the picture's top and bottom edges, milliseconds.
  static constexpr float kChartRangeMs = 150;

  eng::Handle<eng::Text> txtScore, txtHits, txtMisses, txtCombo, txtTiming, txtBest;
  eng::Handle<eng::Text> txtGrade, txtAccuracy, txtTiers;
  std::vector<eng::Handle<eng::Image>> lsDots;       // one per hit shown, reused
  std::vector<eng::Handle<eng::Image>> lsMissMarks;  // one per miss shown, reused
  float chartWidth = 800, chartHalfHeight = 70;      // canvas units, around the centre line

  void Show(const PlaySummary& summary);
  /// "Mean +3 ms, spread 5 ms"; "No hits" without any.
  static std::string TimingText(const PlaySummary& summary);
  /// "Perfect 30  Great 10  Good 3  OK 0".
  static std::string TiersText(const PlaySummary& summary);
  /// Dots showing.
  int VisibleDots() const;
};

}  // namespace Core

#pragma once
// Pages the song cards through the list's window: the arrows move the card column by a page,
// never past the first or the last shown card.
#include "platform/engine/object.h"

namespace Core {

class SongListScroll : public eng::Component {
 public:
  eng::Handle<eng::GameObject> content;  // the card column; its children are the cards
  float cardSpacing = 260;
  float viewportHeight = 1280;
  float offset = 0;  // how far the column is scrolled up, in canvas units

  /// -1 scrolls back towards the first card, +1 on towards the last.
  void OnScrollClick(int direction);
  /// Back to the first card.
  void ScrollToTop();
  void LateUpdate() override;

 private:
  float MaxOffset() const;
  void Apply();
};

}  // namespace Core

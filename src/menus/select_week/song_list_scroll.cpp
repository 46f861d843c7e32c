#include "menus/select_week/song_list_scroll.h"

#include <algorithm>

namespace Core {

float SongListScroll::MaxOffset() const {
  if (!content) return 0;
  int shown = 0;
  for (const auto& child : content->children())
    if (child->activeSelf()) ++shown;
  return std::max(0.0f, shown * cardSpacing - viewportHeight);
}

void SongListScroll::OnScrollClick(int direction) {
  offset += direction * (viewportHeight - cardSpacing);
  Apply();
}

void SongListScroll::ScrollToTop() {
  offset = 0;
  Apply();
}

// A mode with fewer songs may leave the column scrolled past its end.
void SongListScroll::LateUpdate() { Apply(); }

void SongListScroll::Apply() {
  offset = std::clamp(offset, 0.0f, MaxOffset());
  if (content) content->transform().anchoredPosition.y = offset;
}

}  // namespace Core

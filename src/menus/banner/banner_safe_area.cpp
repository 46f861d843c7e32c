/*
 * Recomputes the height from the position saved in Awake, so the banner's offset never accumulates
 * between frames.
 */
#include "menus/banner/banner_safe_area.h"

#include "ads/advertisements.h"

namespace Core {

void BannerSafeArea::Awake() { baseY_ = transform().anchoredPosition.y; }

void BannerSafeArea::LateUpdate() {
  transform().anchoredPosition.y = baseY_ + Kestrune::Ads::Advertisements::bannerReservedHeight();
}

}  // namespace Core

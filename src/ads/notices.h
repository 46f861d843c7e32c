#pragma once
// The three overlays of the advertising layer. Each is a persistent manager that builds its
// visual object on first use from a template (a built-in one when the scene sets none).
#include <deque>
#include <memory>
#include <string>

#include "framework/singleton.h"
#include "platform/engine/object.h"
#include "platform/engine/resources.h"
#include "platform/rx.h"

namespace Kestrune {

namespace notice {
/// The built-in overlay templates, used when a notice has none set.
std::shared_ptr<const eng::Prefab> DefaultAdsNotAvailableTemplate();
std::shared_ptr<const eng::Prefab> DefaultLoadingAdsTemplate();
std::shared_ptr<const eng::Prefab> DefaultInternetNotAvailableTemplate();
std::shared_ptr<const eng::Prefab> DefaultProgressNoticeTemplate();
/// Copies `tmpl` (or `fallback` when empty) under `owner`'s object, hidden.
eng::GameObject* CreateOverlay(eng::Component& owner,
                               const std::shared_ptr<const eng::Prefab>& tmpl,
                               const std::shared_ptr<const eng::Prefab>& fallback);
}  // namespace notice

/// An overlay notice: a persistent manager whose visual object is built on first use from its
/// template, hidden, under the manager's own object.
template <class T>
class OverlayNotice : public Singleton<T> {
 public:
  std::shared_ptr<const eng::Prefab> overlayTemplate;
  eng::Handle<eng::GameObject> obj;

  bool IsVisible() const { return obj && obj->activeSelf(); }

 protected:
  /// The overlay, built now when missing (or destroyed) from the template or `fallback`.
  eng::GameObject* Overlay(const std::shared_ptr<const eng::Prefab>& fallback) {
    if (!obj) obj = notice::CreateOverlay(*this, overlayTemplate, fallback);
    return obj.get();
  }
};

/// A short "no advert right now" notice after a rewarded request that cannot show.
class AdsNotAvailable : public OverlayNotice<AdsNotAvailable> {
 public:
  /// Seconds of game time the notice stays up after the last Show.
  float timeDuration = 1;
  eng::rx::Disposable timer;

  /// Shows the notice and (re)starts its hide timer.
  void Show();

 private:
  void Hide();
};

/// Covers the screen from an interstitial request until it has closed.
class LoadingAdsCanvas : public OverlayNotice<LoadingAdsCanvas> {
 public:
  void ShowLoading();
  void HideLoading();
};

/// Shown while the device has no network on the first screen; raises an InternetMessage on
/// every change of visibility (false when shown, true when hidden).
class InternetNotAvailable : public OverlayNotice<InternetNotAvailable> {
 public:
  void ShowLoading();
  void HideLoading();
};

/// What the player is told about their progress (PlayerNotice): each text in turn, a few
/// seconds each, over everything, without blocking the game; a tap hides it early.
class ProgressNotice : public OverlayNotice<ProgressNotice> {
 public:
  /// Seconds of game time each notice stays up.
  float timeDuration = 6;
  eng::rx::Disposable timer;

  void Show(const std::string& text);
  /// Hides the one shown; the next waiting one follows.
  void Next();

 private:
  void ShowFront();
  std::deque<std::string> queue_;
};

/// Shows every PlayerNotice of the run through ProgressNotice.
void InstallProgressNotice();

}  // namespace Kestrune

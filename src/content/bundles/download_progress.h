#pragma once
// The loading screen's progress display as the loaders see it: the bundle downloads and the
// music player report through it without knowing the screen, which implements it.

namespace Core {

class DownloadProgress {
 public:
  virtual ~DownloadProgress() = default;
  /// Progress of a loader, 0..1.
  virtual void ShowTextDownload(float percent) = 0;
  /// A download has made no progress for a while: let the player give up on it.
  virtual void OfferBack() {}
};

}  // namespace Core

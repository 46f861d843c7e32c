#pragma once
// What the session installs in the layers below it so they can report upwards: the bundle
// downloads reach the music player and the screens.
#include "content/bundles/asset_bundle_listener.h"

namespace Core {

class SessionBundleListener final : public AssetBundleListener {
 public:
  void OnShowLoading() override;
  void OnDownloadProgress(float fraction) override;
  void OnDownloadStalled() override;
  bool IsLoadCancelled() const override;
  void OnSongReady(std::shared_ptr<const eng::AudioClip> clip) override;
  void OnLoadAbandoned() override;
};

/// Installs this run's bundle listener and battle link.
void InstallSessionListeners();

}  // namespace Core

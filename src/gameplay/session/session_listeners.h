#pragma once
// What the session installs in the layers below it so they can report upwards: the bundle
// downloads reach the music player and the screens.
#include "content/bundles/asset_bundle_listener.h"
#include "platform/engine/object.h"

namespace Core {

class GameManager;

class SessionBundleListener final : public AssetBundleListener {
 public:
  /// The battle whose loads this listener reports on.
  eng::Handle<GameManager> session;

  void OnShowLoading() override;
  void OnDownloadProgress(float fraction) override;
  void OnDownloadStalled() override;
  bool IsLoadCancelled() const override;
  bool IsStageReady() const override;
  void OnSongReady(std::shared_ptr<const eng::AudioClip> clip) override;
  void OnLoadAbandoned() override;
};

/// Installs this run's bundle listener and battle link for `session`.
void InstallSessionListeners(GameManager& session);

}  // namespace Core

#pragma once
// What the bundle manager reports upwards. The battle that asks for streamed content installs
// a listener for the run; without one downloads are still cached, but nothing is shown and no
// music is handed over.
#include <memory>

namespace eng {
class AudioClip;
}

namespace Core {

class AssetBundleListener {
 public:
  virtual ~AssetBundleListener() = default;
  /// A cache download begins: the loading screen goes up.
  virtual void OnShowLoading() {}
  /// Progress of the visible download, 0..1.
  virtual void OnDownloadProgress(float /*fraction*/) {}
  /// The visible download has made no progress for a while: the player may leave.
  virtual void OnDownloadStalled() {}
  /// The player left the loading screen; pending loads stop waiting for their stage.
  virtual bool IsLoadCancelled() const { return false; }
  /// The battle's stage (background, animator, add-ons) is in: a streamed song waits for it.
  virtual bool IsStageReady() const { return true; }
  /// A streamed song's music, once the stage is ready.
  // NOLINTNEXTLINE(performance-unnecessary-value-param): a sink; the listener keeps the clip
  virtual void OnSongReady(std::shared_ptr<const eng::AudioClip> /*clip*/) {}
  /// A battle's content could not be had: the player goes back to the song list.
  virtual void OnLoadAbandoned() {}

  /// The installed listener for this run, else an inert one.
  static AssetBundleListener& Get();
  /// Installs `listener` for the current run (null removes it). Not owned.
  static void Set(AssetBundleListener* listener);
};

}  // namespace Core

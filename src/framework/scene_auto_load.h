#pragma once
#include <memory>

#include "framework/scene_name.h"
#include "platform/engine/event.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/rx.h"

namespace Kestrune {

/// In the start-up scene: loads the next scene shortly after starting and, with
/// setActiveAfterLoad, holds its activation until minLoadingTime has passed, reporting progress.
class SceneAutoLoad : public eng::Component {
 public:
  SceneName sceneNameToLoad = SceneName::Main;
  /// Seconds of game time before the loaded scene may activate.
  float minLoadingTime = 6;
  /// Wait before loading starts; 0.15 seconds are always added.
  float delayLoadingTime = 0;
  bool skipMinLoadingTime = false;
  bool allowReload = false;
  /// Hold activation and report progress; when false the scene activates as soon as it loads.
  bool setActiveAfterLoad = false;
  /// When reloading, unload the loaded copy first.
  bool autoUnload = true;
  /// The scene is known to be loaded or loading.
  bool isLoaded = false;

  /// Each frame of a held load: elapsed game time over minLoadingTime (not clamped: passes 1
  /// when loading takes longer).
  eng::Event<float> onLoadingProgress;
  /// Each frame from the moment activation is allowed until the load is done.
  eng::Event<> onLoadSuccess;

  void Start() override;
  void OnDestroy() override;

 private:
  void LoadScene();
  eng::Routine Activation(std::shared_ptr<eng::AsyncOperation> op);
  eng::rx::Disposable delay_;
};

}  // namespace Kestrune

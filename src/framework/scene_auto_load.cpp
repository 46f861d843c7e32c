/*
 * Loads the chosen scene once a short timer fires. The timer callback first checks whether that
 * scene is already loaded, which LoadScene uses to choose between loading, reloading and doing
 * nothing. With setActiveAfterLoad, the Activation routine then holds the finished load and
 * reports progress each frame.
 */
#include "framework/scene_auto_load.h"

#include <string>

#include "platform/engine/scene.h"
#include "platform/engine/time.h"

namespace Kestrune {

void SceneAutoLoad::Start() {
  delay_ = eng::rx::Timer(delayLoadingTime + 0.15)
               .Subscribe([self = eng::Handle<SceneAutoLoad>(this)](const int64_t&) {
                 // The handle goes empty with the component, so a late timer call does nothing.
                 if (!self) return;
                 const std::string_view name = ToString(self->sceneNameToLoad);
                 for (int i = 0; i < eng::SceneManager::sceneCount(); ++i)
                   if (eng::SceneManager::GetSceneAt(i)->name() == name) self->isLoaded = true;
                 self->LoadScene();
               });
}

void SceneAutoLoad::OnDestroy() { delay_.Dispose(); }

void SceneAutoLoad::LoadScene() {
  const std::string_view name = ToString(sceneNameToLoad);
  // Not awaited: the single-mode load below replaces every loaded scene anyway.
  if (allowReload && isLoaded && autoUnload) eng::SceneManager::UnloadSceneAsync(name);
  if (isLoaded && !allowReload) return;
  auto op = eng::SceneManager::LoadSceneAsync(name, eng::LoadSceneMode::Single);
  isLoaded = true;
  if (setActiveAfterLoad) StartCoroutine(Activation(op));
}

eng::Routine SceneAutoLoad::Activation(std::shared_ptr<eng::AsyncOperation> op) {
  float loadTime = 0;
  // Without this the scene would activate as soon as it is loaded, before the minimum time has
  // passed.
  op->allowSceneActivation = false;
  while (!op->isDone()) {
    // 0.9 is where the engine parks a loaded scene that waits for activation.
    if (op->progress() >= 0.9f && (loadTime >= minLoadingTime || skipMinLoadingTime)) {
      op->allowSceneActivation = true;
      onLoadSuccess.Invoke();
    }
    loadTime += eng::Time::deltaTime();
    // With minLoadingTime 6, three seconds of loading report 0.5.
    onLoadingProgress.Invoke(loadTime / minLoadingTime);
    co_await eng::NextFrame{};
  }
}

}  // namespace Kestrune

#pragma once
// Scenes by name. A scene is built by a registered builder function that creates its root
// objects; lifecycle calls of everything it creates are held until the builder returns.
// Asynchronous loads advance once per frame; with activation held back their progress
// stops at 0.9, and the scene appears in the frame activation is allowed.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/object.h"
#include "platform/engine/routine.h"

namespace eng {

class Scene {
 public:
  explicit Scene(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// Root object by name, or null.
  GameObject* Root(std::string_view name) const;

 private:
  friend class GameObject;
  friend class Transform;
  friend class Runtime;
  friend class SceneManager;
  friend struct detail::LifecycleAccess;
  std::string name_;
  bool loaded_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
};

enum class LoadSceneMode { Single, Additive };

class SceneManager {
 public:
  using Builder = std::function<void()>;
  static void RegisterScene(std::string name, Builder build);
  static bool HasScene(std::string_view name);

  /// Loads now (single mode unloads every loaded scene first; persistent objects stay).
  static void LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);

  static int sceneCount();
  static Scene* GetSceneAt(int index);
  static Scene* GetSceneByName(std::string_view name);
  static Scene* GetActiveScene();

  /// Runs after a scene's objects are destroyed (not for the persistent objects).
  static int AddSceneUnloaded(std::function<void(Scene&)> handler);
  static void RemoveSceneUnloaded(int id);
  static int AddSceneLoaded(std::function<void(Scene&)> handler);
  static void RemoveSceneLoaded(int id);

  /// Start-up hooks run once, before the first scene is loaded.
  static void RegisterBeforeFirstSceneLoad(std::function<void()> hook);

  /// How long an asynchronous load takes to reach 0.9, in real seconds (headless setting).
  static void SetSimulatedLoadSeconds(float seconds);
};

}  // namespace eng

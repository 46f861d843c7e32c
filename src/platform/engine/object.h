#pragma once
// Scene objects, components and the weak handles that point at them.
//
// Ownership: a Scene owns its root GameObjects, a GameObject owns its children and its
// components. Everything else refers to objects through Handle<T>, which reads as empty
// once the target is destroyed, so "does it still exist" checks never dangle.
//
// Lifecycle of a component, in order: Awake (when its object first becomes active in the
// hierarchy), OnEnable, Start (once, before its first Update), Update / LateUpdate each frame,
// OnDisable, OnDestroy. Deactivating an object disables its live components and stops the
// routines they started. While a scene or prefab is being built the calls are held back and
// made when the build completes, so builders can set fields before Awake runs.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/engine/math.h"

namespace eng {

class GameObject;
class Component;
class Scene;
class BoxCollider2D;
class Routine;
struct RoutineId;

class Object;
namespace detail {
/// The handle table, read inline by every handle (engine internal): slot 0 is "none".
struct HandleSlot {
  Object* object = nullptr;
  uint32_t generation = 1;
};
extern HandleSlot* g_handleSlots;
extern uint32_t g_handleSlotCount;
inline Object* LookupHandle(uint32_t index, uint32_t generation) {
  if (index >= g_handleSlotCount) return nullptr;
  const HandleSlot& s = g_handleSlots[index];
  return s.generation == generation ? s.object : nullptr;
}
struct LifecycleAccess;
/// A broken precondition of the engine: stops a debug build with `what`, logs it as an error
/// in a release build (where the call then goes on as it always did).
void ReportMisuse(std::string_view what);
void ReportSecondComponent(const GameObject& object, const std::type_info& type);
}  // namespace detail

/// Anything a Handle can point at.
class Object {
 public:
  Object();
  virtual ~Object();
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  uint32_t HandleIndex() const { return index_; }
  uint32_t HandleGeneration() const { return generation_; }

 private:
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

/// A generational weak reference; a default-constructed handle is "none".
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(std::nullptr_t) {}
  Handle(const T* target) {  // NOLINT: implicit on purpose, reads like a pointer
    if (target) {
      index_ = target->HandleIndex();
      generation_ = target->HandleGeneration();
    }
  }
  template <class U>
  requires std::is_base_of_v<T, U> Handle(const Handle<U>& other) : Handle(other.get()) {}

  T* get() const {
    if (index_ == 0) return nullptr;
    return static_cast<T*>(detail::LookupHandle(index_, generation_));
  }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }
  bool operator==(const Handle& o) const {
    return index_ == o.index_ && generation_ == o.generation_;
  }
  bool operator==(const T* p) const { return get() == p; }
  void reset() { index_ = generation_ = 0; }

 private:
  T* Checked() const {
    T* target = get();
    if (!target)
      detail::ReportMisuse(
          index_ ? "a handle to a destroyed object was dereferenced; test it first (if (handle))"
                 : "an empty handle was dereferenced");
    return target;
  }
  uint32_t index_ = 0;
  uint32_t generation_ = 0;
};

/// Position, rotation and scale relative to the parent, plus the rectangle layout that
/// UI objects use inside a canvas (anchors and offsets in canvas units).
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;  // inline below GameObject
  /// Reparents, keeping the local values. Moves ownership of the object.
  void SetParent(Transform* parent, bool worldPositionStays = false);
  int childCount() const;
  /// Makes room for `count` more children, so objects parked and taken again by a pool can
  /// come and go under this parent without the child list growing mid-game.
  void ReserveChildren(int count);
  Transform* GetChild(int index) const;
  /// Direct child by name; "a/b" walks one level at a time. Finds inactive children too.
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();

  Vec3 localPosition{};
  Vec3 localEulerAngles{};  // degrees; 2D rotation is z
  Vec3 localScale{1, 1, 1};

  Vec3 position() const;
  void setPosition(Vec3 world);
  Vec3 lossyScale() const;
  float worldRotationZ() const;
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Rectangle layout (meaningful under a Canvas).
  bool isRect = false;
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition{};
  Vec2 sizeDelta{100, 100};
  /// Stretch to fill the parent rectangle.
  void StretchToParent();
  /// This rectangle in its parent's local space (origin at the parent's pivot).
  Rect rect() const;
  /// This rectangle in canvas units (origin at the canvas' lower-left corner), with every
  /// ancestor's position, scale and rotation applied; a turned rectangle is given unturned,
  /// about its pivot. Outside a canvas the outermost ancestor stands in for one.
  Rect CanvasRect() const;
  Vec2 size() const;

 private:
  GameObject* owner_;
};

/// A node of the scene tree.
class GameObject final : public Object {
 public:
  /// Creates an object under `parent`, or at the root of the scene being built / the active scene.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  Scene* scene() const;

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // The layer, the flags, the parent link and the transform lie at the front of the object: the
  // per-frame walks (hit boxes, the draw list, transforms up the tree) read them together.
  int layer = 0;

 private:
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  GameObject* parent_ = nullptr;
  Transform transform_{*this};

 public:
  std::string tag;

  /// Kinds that declare `kOnePerObject` (a canvas, a graphic, a sprite, an animator) may be
  /// added once per object.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    if constexpr (requires { T::kOnePerObject; })
      if (GetComponent<T>()) detail::ReportSecondComponent(*this, typeid(T));
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    Attach(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  /// Child by `/`-separated path, one level at a time (inactive children included).
  GameObject* Find(std::string_view path) const;
  /// "Root/Child/Grandchild".
  std::string Path() const;

  /// Keeps the object (its root, really) alive across single-mode scene loads.
  void MarkPersistent();
  bool IsPersistent() const;
  bool IsDestroying() const { return destroying_; }

 private:
  friend class Transform;
  friend class Scene;
  friend class Component;
  friend class Runtime;
  friend struct detail::LifecycleAccess;
  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  void RefreshActive(bool parentActive);

  std::string name_;
  Scene* scene_ = nullptr;  // set on roots; children ask their root
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

inline Transform* Transform::parent() const {
  return owner_->parent_ ? &owner_->parent_->transform_ : nullptr;
}

/// Behaviour attached to a GameObject. Override the lifecycle hooks you need.
class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const { return gameObject_->transform(); }
  template <class T>
  T* GetComponent() const {
    return gameObject_->GetComponent<T>();
  }

  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled);
  bool isActiveAndEnabled() const { return live_; }

  /// Starts a routine owned by this component; it stops when the component is disabled.
  /// The routine runs up to its first suspension before this returns.
  RoutineId StartCoroutine(Routine routine);
  void StopCoroutine(RoutineId id);
  void StopAllCoroutines();

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(BoxCollider2D& /*other*/) {}
  virtual void OnTriggerExit2D(BoxCollider2D& /*other*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  /// The type's qualified name with '.' separators, e.g. "Core.UIManager".
  std::string TypeName() const;

 private:
  friend class GameObject;
  friend class Runtime;
  friend struct detail::LifecycleAccess;
  // Each frame calls the overrides only: the defaults take the component off the frame's
  // list the first time they run, for good. Private, so that no override calls them (it
  // would stop its own updates); an override may be public.
  virtual void Update();
  virtual void LateUpdate();
  void RefreshLive();

  GameObject* gameObject_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool live_ = false;
  bool started_ = false;
  bool destroyed_ = false;
  bool noUpdate_ = false;      // the type has no Update of its own
  bool noLateUpdate_ = false;  // ... no LateUpdate
  int32_t updateSlot_ = -1;
  int32_t lateUpdateSlot_ = -1;
};

/// The type's qualified name with '.' separators ("Kestrune.Ads.Advertisements").
std::string TypeNameOf(const std::type_info& type);
template <class T>
std::string TypeNameOf() {
  return TypeNameOf(typeid(T));
}

/// Destroys at the end of the current frame (at once when no frame is running).
void Destroy(GameObject* object);
void Destroy(Component* component);
/// Destroys now. Avoid inside lifecycle callbacks of the object itself.
void DestroyImmediate(GameObject* object);

/// First component of type T on an object active in the hierarchy, in the loaded scenes
/// (persistent objects included), walking scenes in load order and trees depth first.
template <class T>
T* FindObjectOfType();
template <class T>
std::vector<T*> FindObjectsOfType();

namespace detail {
/// Every object active in the hierarchy, in the order FindObjectOfType walks them.
void ForEachActiveObject(const std::function<bool(GameObject&)>& visit);
}  // namespace detail

template <class T>
T* FindObjectOfType() {
  T* found = nullptr;
  detail::ForEachActiveObject([&](GameObject& go) {
    found = go.GetComponent<T>();
    return found == nullptr;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType() {
  std::vector<T*> out;
  detail::ForEachActiveObject([&](GameObject& go) {
    for (auto* t : go.GetComponents<T>()) out.push_back(t);
    return true;
  });
  return out;
}

}  // namespace eng

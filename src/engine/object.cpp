/*
 * Builds the object tree and runs the component lifecycle on it. Scenes own root objects, and
 * objects own their children and components, so moving an object between lists moves its
 * ownership. A change of active state runs down the tree through RefreshActive, and RefreshLive
 * then decides which callbacks each component gets. Destruction switches a subtree off, runs
 * OnDestroy and then frees it, with Destroy queueing the work while a frame is running.
 */
#include "platform/engine/object.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <stdexcept>

#include "engine/runtime_state.h"
#include "engine/ui_layout.h"
#include "platform/engine/log.h"

namespace eng {

// ---- Handle registry: a slot table with generations, process-wide so stale handles from an
// earlier runtime never alias a new object. Never freed: a handle may be read at exit.
namespace {
std::vector<detail::HandleSlot>& Slots() {
  // Slot 0 is filled from the start, so no object is ever given index 0.
  static auto* slots = new std::vector<detail::HandleSlot>(1);
  return *slots;
}
std::vector<uint32_t>& FreeSlots() {
  static auto* free = new std::vector<uint32_t>();
  return *free;
}
}  // namespace

detail::HandleSlot* detail::g_handleSlots = nullptr;
uint32_t detail::g_handleSlotCount = 0;

Object::Object() {
  auto& slots = Slots();
  auto& free = FreeSlots();
  // A freed slot is reused with the generation its last owner's destructor raised. If that owner
  // had generation 3, the newcomer gets 4, and an old handle's 3 no longer matches.
  if (!free.empty()) {
    index_ = free.back();
    free.pop_back();
  } else {
    index_ = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
    // Growing the table may move it in memory, so the shared pointer and count are renewed each
    // time.
    detail::g_handleSlots = slots.data();
    detail::g_handleSlotCount = static_cast<uint32_t>(slots.size());
  }
  slots[index_].object = this;
  generation_ = slots[index_].generation;
}

Object::~Object() {
  auto& s = Slots()[index_];
  s.object = nullptr;
  ++s.generation;
  FreeSlots().push_back(index_);
}

void detail::ReportSecondComponent(const GameObject& object, const std::type_info& type) {
  ReportMisuse("a second " + TypeNameOf(type) + " was added to '" + object.Path() + "'");
}

std::string TypeNameOf(const std::type_info& type) {
  int status = 0;
  // The demangled text is allocated with malloc and belongs to the caller, hence the free below,
  // which also accepts null. On failure the raw name is used.
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  std::string out;
  out.reserve(name.size());
  for (size_t i = 0; i < name.size(); ++i) {
    // Turns "eng::Sprite" into "eng.Sprite" by skipping the second colon.
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      out.push_back('.');
      ++i;
    } else {
      out.push_back(name[i]);
    }
  }
  return out;
}

// ---- GameObject

GameObject::GameObject(std::string name) : name_(std::move(name)) {}

GameObject::~GameObject() {
  // Children and components go with us; their slots are released by their destructors.
  components_.clear();
  children_.clear();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  auto& st = detail::St();
  std::unique_ptr<GameObject> go(new GameObject(std::move(name)));
  GameObject* raw = go.get();
  if (parent) {
    raw->parent_ = parent;
    parent->children_.push_back(std::move(go));
    // Set directly rather than through RefreshActive, since there are no components yet that would
    // need to hear of it.
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
  } else {
    Scene& scene = detail::SceneForNewRoot();
    // Only roots are given a scene here; scene() finds a child's by walking up to its root.
    raw->scene_ = &scene;
    scene.roots_.push_back(std::move(go));
    raw->activeInHierarchy_ = true;
  }
  // RefreshLive does nothing while a build is under way, so objects made meanwhile are recorded in
  // st.built.
  if (st.buildDepth > 0) st.built.emplace_back(raw);
  return raw;
}

Scene* GameObject::scene() const {
  const GameObject* root = this;
  while (root->parent_) root = root->parent_;
  return root->scene_;
}

// The owner must be set before RefreshLive, which reads it. Outside a build, Awake and OnEnable
// may run before this returns.
void GameObject::Attach(std::unique_ptr<Component> component) {
  component->gameObject_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  raw->RefreshLive();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::RefreshActive(bool parentActive) {
  // An object being destroyed counts as inactive, so a callback calling SetActive(true) cannot
  // bring it back.
  bool now = parentActive && activeSelf_ && !destroying_;
  // With no change here, nothing below changes either, so the walk stops.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  // Index loops: callbacks may add components or children.
  for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLive();
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshActive(activeInHierarchy_);
}

GameObject* GameObject::Find(std::string_view path) const {
  Transform* t = transform_.Find(path);
  return t ? &t->gameObject() : nullptr;
}

std::string GameObject::Path() const {
  if (!parent_) return name_;
  return parent_->Path() + "/" + name_;
}

// Works on the root, so calling it on a child moves the whole tree. No lifecycle callbacks run.
void GameObject::MarkPersistent() {
  GameObject* root = this;
  while (root->parent_) root = root->parent_;
  Scene* from = root->scene_;
  Scene& to = detail::PersistentScene();
  if (from == &to || !from) return;
  auto it = std::find_if(from->roots_.begin(), from->roots_.end(),
                         [&](auto& p) { return p.get() == root; });
  if (it == from->roots_.end()) return;
  // Ownership is taken out before the entry is erased; erasing it first would delete the object.
  std::unique_ptr<GameObject> owned = std::move(*it);
  from->roots_.erase(it);
  root->scene_ = &to;
  to.roots_.push_back(std::move(owned));
}

bool GameObject::IsPersistent() const { return scene() == &detail::PersistentScene(); }

// ---- Component

Component::~Component() = default;

void Component::setEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  RefreshLive();
}

// Compares the wanted state with the current one and runs only the callbacks that lead there, so
// repeated calls are harmless. Each flag is set before its callback, which keeps a re-entrant call
// from running the same callback twice.
void Component::RefreshLive() {
  auto& st = detail::St();
  if (st.buildDepth > 0 || destroyed_) return;
  GameObject& go = *gameObject_;
  // Awake depends only on the object being active: a disabled component still gets it, once.
  if (go.activeInHierarchy_ && !awoken_) {
    awoken_ = true;
    Awake();
  }
  // Worked out after Awake, because Awake may itself disable the component or deactivate its
  // object.
  bool should = enabled_ && go.activeInHierarchy_ && !destroyed_;
  if (should && !live_) {
    live_ = true;
    detail::LifecycleAccess::List(this);
    if (!started_) st.pendingStart.emplace_back(this);
    OnEnable();
  } else if (!should && live_) {
    live_ = false;
    detail::LifecycleAccess::Unlist(this);
    detail::StopRoutinesOwnedBy(this);
    OnDisable();
  }
}

std::string Component::TypeName() const { return TypeNameOf(typeid(*this)); }

namespace {
// Empties a component's place in an update list; the frame compacts the list later.
void ReleaseSlot(std::vector<Component*>& list, bool& dirty, int32_t& slot) {
  // A negative slot means the component is not in the list.
  if (slot < 0) return;
  // Erasing the entry would shift the others and make their stored slots wrong.
  list[static_cast<size_t>(slot)] = nullptr;
  dirty = true;
  slot = -1;
}
}  // namespace

// Running this base version shows that there is no update work, so the component leaves the list
// and List skips it from then on. An override that calls it drops out as well.
void Component::Update() {
  noUpdate_ = true;
  auto& st = detail::St();
  ReleaseSlot(st.updaters, st.updatersDirty, updateSlot_);
}

void Component::LateUpdate() {
  noLateUpdate_ = true;
  auto& st = detail::St();
  ReleaseSlot(st.lateUpdaters, st.lateUpdatersDirty, lateUpdateSlot_);
}

void detail::LifecycleAccess::List(Component* c) {
  auto& st = St();
  if (!c->noUpdate_) {
    c->updateSlot_ = static_cast<int32_t>(st.updaters.size());
    st.updaters.push_back(c);
  }
  if (!c->noLateUpdate_) {
    c->lateUpdateSlot_ = static_cast<int32_t>(st.lateUpdaters.size());
    st.lateUpdaters.push_back(c);
  }
}

void detail::LifecycleAccess::Unlist(Component* c) {
  auto& st = St();
  ReleaseSlot(st.updaters, st.updatersDirty, c->updateSlot_);
  ReleaseSlot(st.lateUpdaters, st.lateUpdatersDirty, c->lateUpdateSlot_);
}

// ---- Transform

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* self = owner_;
  GameObject* target = newParent ? newParent->owner_ : nullptr;
  if (self->parent_ == target) return;
  // Walks up from the new parent, which also catches an object given as its own parent. It runs
  // before any change, so the tree is intact when this throws.
  for (GameObject* p = target; p; p = p->parent_)
    if (p == self) throw std::logic_error("SetParent: an object cannot become its own descendant");
  // Read before relinking, since position() depends on the old chain of parents.
  Vec3 world = position();
  std::unique_ptr<GameObject> owned;
  if (self->parent_) {
    auto& siblings = self->parent_->children_;
    auto it =
        std::find_if(siblings.begin(), siblings.end(), [&](auto& p) { return p.get() == self; });
    owned = std::move(*it);
    siblings.erase(it);
  } else {
    auto& roots = self->scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& p) { return p.get() == self; });
    owned = std::move(*it);
    roots.erase(it);
  }
  Scene* oldScene = self->scene_;
  self->parent_ = target;
  if (target) {
    self->scene_ = nullptr;
    target->children_.push_back(std::move(owned));
  } else {
    // An object that leaves its parent normally has no scene of its own, so it goes where new
    // roots go.
    self->scene_ = oldScene ? oldScene : &detail::SceneForNewRoot();
    self->scene_->roots_.push_back(std::move(owned));
  }
  // Only the world position is kept; rotation and scale stay local and may look different under
  // the new parent.
  if (worldPositionStays) setPosition(world);
  // Comes last so that the callbacks it triggers see the finished tree.
  self->RefreshActive(target ? target->activeInHierarchy_ : true);
}

int Transform::childCount() const { return static_cast<int>(owner_->children_.size()); }

// The count is room for further children, on top of those already present.
void Transform::ReserveChildren(int count) {
  if (count > 0) owner_->children_.reserve(owner_->children_.size() + static_cast<size_t>(count));
}

Transform* Transform::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return &owner_->children_[index]->transform_;
}

// Follows child names separated by slashes: "a/b" looks for "a" here, then for "b" below it. The
// first child wins among equal names, inactive ones are found too, and an empty path gives this
// transform itself.
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (auto& child : at->owner_->children_)
      if (child->name_ == part) {
        next = &child->transform_;
        break;
      }
    if (!next) return nullptr;
    at = next;
    if (slash == std::string_view::npos) break;
    path.remove_prefix(slash + 1);
  }
  return const_cast<Transform*>(at);
}

namespace {
// Gives the list that owns the object: its parent's children, or the scene's roots when it has no
// parent.
std::vector<std::unique_ptr<GameObject>>& SiblingList(GameObject* self, GameObject* parent) {
  if (parent) return const_cast<std::vector<std::unique_ptr<GameObject>>&>(parent->children());
  return const_cast<std::vector<std::unique_ptr<GameObject>>&>(self->scene()->roots());
}
}  // namespace

int Transform::GetSiblingIndex() const {
  auto& list = SiblingList(owner_, owner_->parent_);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == owner_) return static_cast<int>(i);
  return -1;
}

void Transform::SetSiblingIndex(int index) {
  auto& list = SiblingList(owner_, owner_->parent_);
  int from = GetSiblingIndex();
  if (from < 0) return;
  // The index is the final position, counted after removal: moving A to 2 in A B C D leaves B C D,
  // then gives B C A D.
  index = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[from]);
  list.erase(list.begin() + from);
  list.insert(list.begin() + index, std::move(owned));
}

// The oversized index is clamped to the last position.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
/// cos and sin of `rz`; unrotated (most transforms) without the calls: exactly what they
/// return for a zero of either sign.
inline void CosSin(float rz, float& c, float& s) {
  if (rz == 0) {
    c = 1;
    s = rz;
  } else {
    c = std::cos(rz);
    s = std::sin(rz);
  }
}
// Scales, then rotates about z, then moves. With scale 2, rotation 90 degrees and position (10,
// 0), the point (1, 0) becomes (2, 0), then (0, 2), then (10, 2).
Vec3 ApplyLocal(const Transform& t, Vec3 p) {
  float c, s;
  CosSin(t.localEulerAngles.z * kDegToRad, c, s);
  Vec3 scaled = p.Scale(t.localScale);
  return Vec3{scaled.x * c - scaled.y * s, scaled.x * s + scaled.y * c, scaled.z} + t.localPosition;
}
// Undoes ApplyLocal in reverse order: (10, 2) from that example goes to (0, 2), then (2, 0), then
// (1, 0).
Vec3 UnapplyLocal(const Transform& t, Vec3 p) {
  Vec3 d = p - t.localPosition;
  float c, s;
  CosSin(-t.localEulerAngles.z * kDegToRad, c, s);
  Vec3 r{d.x * c - d.y * s, d.x * s + d.y * c, d.z};
  // A zero scale has flattened its axis and cannot be undone, so that coordinate becomes 0 instead
  // of infinity or NaN.
  auto inv = [](float v) { return v == 0 ? 0.0f : 1.0f / v; };
  return {r.x * inv(t.localScale.x), r.y * inv(t.localScale.y), r.z * inv(t.localScale.z)};
}
}  // namespace

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 p = ApplyLocal(*this, local);
  for (Transform* t = parent(); t; t = t->parent()) p = ApplyLocal(*t, p);
  return p;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  // The recursion undoes the root's transform first and this one last, the opposite order to
  // TransformPoint.
  Vec3 p = parent() ? parent()->InverseTransformPoint(world) : world;
  return UnapplyLocal(*this, p);
}

Vec3 Transform::position() const {
  // An object's own rotation and scale do not move its origin, so only the parents' transforms are
  // applied.
  Vec3 p = localPosition;
  for (Transform* t = parent(); t; t = t->parent()) p = ApplyLocal(*t, p);
  return p;
}

void Transform::setPosition(Vec3 world) {
  localPosition = parent() ? parent()->InverseTransformPoint(world) : world;
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale;
  // A plain product per axis that takes no account of rotation between the levels.
  for (Transform* t = parent(); t; t = t->parent()) s = s.Scale(t->localScale);
  return s;
}

// A sum in degrees that is not wrapped: 270 under 180 gives 450.
float Transform::worldRotationZ() const {
  float r = localEulerAngles.z;
  for (Transform* t = parent(); t; t = t->parent()) r += t->localEulerAngles.z;
  return r;
}

void Transform::StretchToParent() {
  isRect = true;
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  anchoredPosition = {0, 0};
  sizeDelta = {0, 0};
}

Vec2 Transform::size() const {
  Rect r = rect();
  return {r.width, r.height};
}

// The result is relative to the parent's pivot, and size() makes this recurse up through rect
// parents. For a parent 200 wide with pivot 0.5, a child with both x anchors and its pivot at 1
// and sizeDelta.x 50 is 50 wide; ax is 100 and x is 50, so its right edge meets the parent's at
// 100.
Rect Transform::rect() const {
  Transform* p = parent();
  // A parent that is not a rect counts as having no size, so sizeDelta alone sets the child's
  // size.
  Vec2 parentSize = p && p->isRect ? p->size() : Vec2{0, 0};
  float w = parentSize.x * (anchorMax.x - anchorMin.x) + sizeDelta.x;
  float h = parentSize.y * (anchorMax.y - anchorMin.y) + sizeDelta.y;
  // Anchor reference point in the parent's space (parent pivot at the origin).
  Vec2 parentPivot = p && p->isRect ? p->pivot : Vec2{0.5f, 0.5f};
  float ax = parentSize.x * (Lerp(anchorMin.x, anchorMax.x, pivot.x) - parentPivot.x);
  float ay = parentSize.y * (Lerp(anchorMin.y, anchorMax.y, pivot.y) - parentPivot.y);
  float px = ax + anchoredPosition.x;
  float py = ay + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect Transform::CanvasRect() const {
  // The same walk the draw list and hit tests make, so this is where the rectangle is drawn.
  detail::UiPlacement placed;
  if (detail::PlaceInCanvas(*owner_, placed)) return placed.rect;
  return detail::PlaceUnderRoot(*owner_).rect;
}

// ---- Destroy

void detail::LifecycleAccess::DisableForDestroy(Component* c) {
  // Set first, so that RefreshLive returns at once if OnDisable or a later callback tries to
  // enable the component again.
  c->destroyed_ = true;
  if (c->live_) {
    c->live_ = false;
    Unlist(c);
    StopRoutinesOwnedBy(c);
    c->OnDisable();
  }
}

void detail::LifecycleAccess::DestroyCallbacks(GameObject& go) {
  // Children get OnDestroy before their parent's components do, while RefreshActive goes from
  // parent to child.
  for (size_t i = 0; i < go.children_.size(); ++i) DestroyCallbacks(*go.children_[i]);
  for (size_t i = 0; i < go.components_.size(); ++i) {
    Component* c = go.components_[i].get();
    DisableForDestroy(c);
    // Components that never awoke hear no OnDestroy, and clearing the flag first keeps the call
    // from repeating.
    if (c->awoken_) {
      c->awoken_ = false;
      c->OnDestroy();
    }
  }
}

void detail::LifecycleAccess::DestroyNow(GameObject* object) {
  // A callback may ask again for an object already being destroyed; the second request ends here.
  if (!object || object->destroying_) return;
  Handle<GameObject> handle(object);
  // Disable everything first (OnDisable, routines stop, trigger contacts end), then OnDestroy.
  object->destroying_ = true;
  object->RefreshActive(false);
  DestroyCallbacks(*object);
  // A callback may have destroyed an ancestor and this object with it, so the handle is checked
  // before the pointer is used again.
  if (!handle) return;
  GameObject* parent = object->parent_;
  auto* list = parent ? &parent->children_ : (object->scene_ ? &object->scene_->roots_ : nullptr);
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](auto& p) { return p.get() == object; });
  if (it != list->end()) {
    // Held until the end of the block, so the destructor runs when the list no longer contains the
    // object.
    std::unique_ptr<GameObject> owned = std::move(*it);
    list->erase(it);
  }
}

// The component must not be null; Destroy checks that before calling or queueing.
void detail::LifecycleAccess::DestroyNow(Component* component) {
  GameObject& go = *component->gameObject_;
  DisableForDestroy(component);
  if (component->awoken_) {
    component->awoken_ = false;
    component->OnDestroy();
  }
  auto& list = go.components_;
  auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == component; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

void Destroy(GameObject* object) {
  if (!object) return;
  // During a frame the object is only queued, so callers still working with it keep a valid
  // pointer.
  if (Runtime::Current().InFrame()) {
    detail::St().pendingDestroy.emplace_back(object);
  } else {
    detail::LifecycleAccess::DestroyNow(object);
  }
}

void Destroy(Component* component) {
  if (!component) return;
  if (Runtime::Current().InFrame()) {
    detail::St().pendingDestroyComponents.emplace_back(component);
  } else {
    detail::LifecycleAccess::DestroyNow(component);
  }
}

// Skips the queue even during a frame, so the caller's pointer must not be used afterwards.
void DestroyImmediate(GameObject* object) { detail::LifecycleAccess::DestroyNow(object); }

namespace detail {
// Visits parents before children and skips everything below an inactive object. A false from the
// visitor ends the whole walk, including scenes not yet reached; persistent objects come last.
void ForEachActiveObject(const std::function<bool(GameObject&)>& visit) {
  auto& st = St();
  std::function<bool(GameObject&)> walk = [&](GameObject& go) {
    if (!go.activeInHierarchy()) return true;
    if (!visit(go)) return false;
    for (size_t i = 0; i < go.children().size(); ++i)
      if (!walk(*go.children()[i])) return false;
    return true;
  };
  for (auto& scene : st.scenes)
    for (size_t i = 0; i < scene->roots().size(); ++i)
      if (!walk(*scene->roots()[i])) return;
  if (st.persistent)
    for (size_t i = 0; i < st.persistent->roots().size(); ++i)
      if (!walk(*st.persistent->roots()[i])) return;
}
}  // namespace detail

}  // namespace eng

#include "engine/physics_world.h"

#include <algorithm>
#include <bit>
#include <exception>
#include <string>

#include "platform/engine/log.h"

namespace eng::detail {

PhysicsWorld::PhysicsWorld() {
  hook_ = Runtime::Current().AddPhaseHook(FramePhase::Physics, [this] { Step(); });
  // Room for a busy battle up front, so the step's lists do not grow in the middle of a song.
  constexpr size_t kBodies = 256, kContacts = 512;
  bodies_.reserve(kBodies);
  moved_.reserve(kBodies);
  contacts_.reserve(kContacts);
  found_.reserve(kContacts);
  changes_.reserve(2 * kContacts);
}

PhysicsWorld::~PhysicsWorld() {
  if (auto* rt = Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
}

PhysicsWorld& PhysicsWorld::Get() { return Runtime::Current().Service<PhysicsWorld>(); }

int PhysicsWorld::LayerOf(const GameObject& object) {
  const int layer = object.layer;
  return layer >= 0 && layer < kLayers ? layer : 0;
}

int PhysicsWorld::LayerOf(const BoxCollider2D& box) { return LayerOf(box.gameObject()); }

void PhysicsWorld::Register(BoxCollider2D* box) {
  for (const Body& b : bodies_)
    if (b.box == box) return;
  int layer = box->gameObject().layer;
  if (layer < 0 || layer >= kLayers)
    Debug::LogWarning("BoxCollider2D on '" + box->gameObject().Path() + "' has layer " +
                      std::to_string(layer) + " (layers are 0 to 31); it collides as layer 0");
  // Ids only grow, so appending keeps the list sorted by id.
  const uint32_t id = nextId_++;
  bodies_.push_back({box, id});
  // The box's layer list gets room for every box, so the step never grows it.
  auto& list = layers_[LayerOf(*box)].proxies;
  if (list.capacity() < bodies_.size()) list.reserve(std::max<size_t>(64, 2 * bodies_.size()));
  list.push_back({Rect{}, box, &box->gameObject(), id, box->isTrigger, true});
  used_ |= 1u << LayerOf(*box);
}

void PhysicsWorld::Unregister(BoxCollider2D* box) {
  auto it =
      std::find_if(bodies_.begin(), bodies_.end(), [&](const Body& b) { return b.box == box; });
  if (it == bodies_.end()) return;
  uint32_t id = it->id;
  bodies_.erase(it);
  // Its layer list: most likely the one of its object's layer now.
  const auto forget = [&](Layer& layer) {
    auto& list = layer.proxies;
    auto p = std::find_if(list.begin(), list.end(), [&](const Proxy& x) { return x.id == id; });
    if (p == list.end()) return false;
    list.erase(p);
    return true;
  };
  if (!forget(layers_[LayerOf(*box)]))
    for (Layer& layer : layers_)
      if (forget(layer)) break;
  // One contact at a time: an exit callback may switch further boxes off, which re-enters here.
  for (;;) {
    auto c = std::find_if(contacts_.begin(), contacts_.end(),
                          [&](const Contact& k) { return k.lo == id || k.hi == id; });
    if (c == contacts_.end()) break;
    Contact ended = *c;
    contacts_.erase(c);
    End(ended);
  }
}

void PhysicsWorld::SetIgnore(int a, int b, bool ignore) {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) {
    Debug::LogError("Physics2D::IgnoreLayerCollision: layers are 0 to 31, got " +
                    std::to_string(a) + " and " + std::to_string(b));
    return;
  }
  if (ignore) {
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::Ignores(int a, int b) const {
  if (a < 0 || a >= kLayers || b < 0 || b >= kLayers) return false;
  return (ignore_[a] >> b) & 1u;
}

bool PhysicsWorld::Touching(const BoxCollider2D* a, const BoxCollider2D* b) const {
  for (const Contact& c : contacts_)
    if ((c.a == a && c.b == b) || (c.a == b && c.b == a)) return true;
  return false;
}

bool PhysicsWorld::IsRegistered(uint32_t id) const {
  auto it = std::lower_bound(bodies_.begin(), bodies_.end(), id,
                             [](const Body& b, uint32_t v) { return b.id < v; });
  return it != bodies_.end() && it->id == id;
}

int PhysicsWorld::FindContact(uint32_t lo, uint32_t hi) const {
  Contact key{lo, hi, nullptr, nullptr, true};
  auto it = std::lower_bound(contacts_.begin(), contacts_.end(), key);
  if (it == contacts_.end() || it->lo != lo || it->hi != hi) return -1;
  return static_cast<int>(it - contacts_.begin());
}

void PhysicsWorld::Step() {
  RefreshLayers();
  // Only layer pairs that may touch are tested.
  found_.clear();
  for (uint32_t rest = used_; rest; rest &= rest - 1) {
    const int la = std::countr_zero(rest);
    if (!Ignores(la, la)) SweepWithin(layers_[la]);
    const uint32_t others = used_ & ~ignore_[la] & ~((2u << la) - 1);  // layers above la
    for (uint32_t more = others; more; more &= more - 1)
      SweepBetween(layers_[la], layers_[std::countr_zero(more)]);
  }
  std::sort(found_.begin(), found_.end());

  changes_.clear();
  size_t i = 0, j = 0;
  while (i < contacts_.size() || j < found_.size()) {
    if (j == found_.size() || (i < contacts_.size() && contacts_[i] < found_[j])) {
      changes_.push_back({false, contacts_[i++]});
    } else if (i == contacts_.size() || found_[j] < contacts_[i]) {
      changes_.push_back({true, found_[j++]});
    } else {
      ++i, ++j;
    }
  }

  // Ends first, then begins. Callbacks may switch boxes off (ending their contacts on the spot)
  // or on, so every change is checked against the live state before it is applied.
  for (const Change& change : changes_) {
    if (change.begin) continue;
    int at = FindContact(change.contact.lo, change.contact.hi);
    if (at < 0) continue;
    Contact c = contacts_[at];
    contacts_.erase(contacts_.begin() + at);
    End(c);
  }
  for (size_t k = 0; k < changes_.size(); ++k) {
    if (!changes_[k].begin) continue;
    Contact c = changes_[k].contact;
    if (!IsRegistered(c.lo) || !IsRegistered(c.hi) || FindContact(c.lo, c.hi) >= 0) continue;
    c.bEntered = false;
    contacts_.insert(std::upper_bound(contacts_.begin(), contacts_.end(), c), c);
    Notify(c.a, c.b, true);
    // The first side may already have ended the contact; then the second side hears nothing.
    int at = FindContact(c.lo, c.hi);
    if (at < 0) continue;
    contacts_[at].bEntered = true;
    Notify(c.b, c.a, true);
  }
}

void PhysicsWorld::End(const Contact& c) {
  Notify(c.a, c.b, false);
  if (c.bEntered) Notify(c.b, c.a, false);
}

void PhysicsWorld::Notify(BoxCollider2D* self, BoxCollider2D* other, bool begin) {
  Handle<GameObject> go(&self->gameObject());
  Handle<BoxCollider2D> otherHandle(other);
  // Every component hears it, enabled or not: a deactivated arrow still learns its contact
  // ended. Index loop: a callback may add components.
  for (size_t i = 0;; ++i) {
    GameObject* g = go.get();
    BoxCollider2D* o = otherHandle.get();
    if (!g || !o || i >= g->components().size()) break;
    Component* c = g->components()[i].get();
    try {
      if (begin)
        c->OnTriggerEnter2D(*o);
      else
        c->OnTriggerExit2D(*o);
    } catch (const std::exception& e) {
      Debug::LogError(std::string(begin ? "OnTriggerEnter2D" : "OnTriggerExit2D") + " of " +
                      c->TypeName() + " failed: " + e.what());
    }
  }
}

}  // namespace eng::detail

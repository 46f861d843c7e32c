// Object pool. Parked objects hang inactive under a hidden persistent root "Pool", so scene
// loads never take them. Pools are keyed by the prefab's address: keep the prefab alive
// while its copies are pooled.
#include "platform/pool.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "platform/engine/runtime.h"

namespace eng {

namespace {
uint64_t KeyOf(const Object* o) {
  return (static_cast<uint64_t>(o->HandleGeneration()) << 32) | o->HandleIndex();
}

struct PoolService : RuntimeService {
  struct Record {
    Handle<GameObject> object;
    const Prefab* prefab = nullptr;
    bool spawned = false;
  };
  Handle<GameObject> root;
  std::unordered_map<uint64_t, Record> records;
  std::unordered_map<const Prefab*, std::vector<Handle<GameObject>>> parked;
  size_t purgeAt = 64;

  static PoolService& Get() { return Runtime::Current().Service<PoolService>(); }

  GameObject& Root() {
    if (GameObject* r = root.get(); r && !r->IsDestroying()) return *r;
    GameObject* r = GameObject::Create("Pool");
    r->MarkPersistent();
    r->SetActive(false);
    root = r;
    return *r;
  }

  Record* Find(const GameObject* object) {
    auto it = records.find(KeyOf(object));
    return it == records.end() ? nullptr : &it->second;
  }

  void Remember(GameObject* object, const Prefab& prefab, bool spawned) {
    // Copies destroyed with their scene leave records behind; drop them now and then.
    if (records.size() >= purgeAt) {
      std::erase_if(records, [](auto& entry) { return !entry.second.object; });
      purgeAt = std::max<size_t>(64, records.size() * 2);
    }
    records[KeyOf(object)] = {object, &prefab, spawned};
  }
};
}  // namespace

GameObject* ObjectPool::Spawn(const Prefab& prefab, GameObject* parent) {
  PoolService& pool = PoolService::Get();
  auto& list = pool.parked[&prefab];
  Transform* parentTransform = parent ? &parent->transform() : nullptr;
  while (!list.empty()) {
    GameObject* object = list.back().get();
    list.pop_back();
    if (!object || object->IsDestroying()) continue;  // destroyed by someone else: forget it
    if (auto* record = pool.Find(object)) record->spawned = true;
    // Reparent while still inactive, so it wakes up under the new parent.
    object->transform().SetParent(parentTransform);
    object->SetActive(true);
    return object;
  }
  GameObject* object = Instantiate(prefab, parent);
  if (!object) return nullptr;
  object->SetActive(true);
  pool.Remember(object, prefab, true);
  return object;
}

void ObjectPool::Preload(const Prefab& prefab, int count) {
  PoolService& pool = PoolService::Get();
  for (int i = 0; i < count; ++i) {
    // Built under the inactive root: no Awake until the copy is first spawned.
    GameObject* object = Instantiate(prefab, &pool.Root());
    if (!object) return;
    object->SetActive(false);
    pool.Remember(object, prefab, false);
    pool.parked[&prefab].emplace_back(object);
  }
}

void ObjectPool::Despawn(GameObject* object) {
  if (!object) return;
  PoolService& pool = PoolService::Get();
  auto* record = pool.Find(object);
  if (!record) {
    Destroy(object);
    return;
  }
  if (!record->spawned || object->IsDestroying()) return;
  record->spawned = false;
  const Prefab* prefab = record->prefab;
  object->SetActive(false);
  object->transform().SetParent(&pool.Root().transform());
  pool.parked[prefab].emplace_back(object);
}

bool ObjectPool::IsSpawned(const GameObject* object) {
  if (!object) return false;
  auto* record = PoolService::Get().Find(object);
  return record && record->spawned && !object->IsDestroying();
}

int ObjectPool::ParkedCount(const Prefab& prefab) {
  auto& pool = PoolService::Get();
  auto it = pool.parked.find(&prefab);
  if (it == pool.parked.end()) return 0;
  int count = 0;
  for (auto& h : it->second)
    if (h) ++count;
  return count;
}

}  // namespace eng

#pragma once
// Object pool: objects taken for a prefab are reused, never destroyed. A returned object is
// deactivated and parked; taking it again reactivates it under the new parent with whatever
// state its components had (reset it in OnEnable or after Spawn). Parked objects sit inactive
// under a hidden persistent root "Pool", so scene loads leave them alone; a spawned one goes
// with its parent like any object. Pools are told apart by the prefab's address, so keep the
// prefab alive while it is pooled.
#include "platform/engine/object.h"
#include "platform/engine/resources.h"

namespace eng {

class ObjectPool {
 public:
  /// A pooled or new copy of `prefab`, active, under `parent`.
  static GameObject* Spawn(const Prefab& prefab, GameObject* parent);
  /// Makes `count` copies ahead of time, parked.
  static void Preload(const Prefab& prefab, int count);
  /// Parks the object; objects not from the pool are destroyed instead.
  static void Despawn(GameObject* object);
  static bool IsSpawned(const GameObject* object);
  static int ParkedCount(const Prefab& prefab);
};

}  // namespace eng

/*
 * Returns its object to the pool timeDespawn after each enabling, unless already gone or inactive.
 */
#include "gameplay/ui/pooled_effect.h"

#include "platform/pool.h"
#include "platform/tween.h"

namespace Core {

void PooledEffect::OnEnable() {
  eng::Handle<eng::GameObject> go(&gameObject());
  eng::tween::DelayedCall(timeDespawn, [go] {
    if (go && go->activeSelf()) eng::ObjectPool::Despawn(go.get());
  });
}

}  // namespace Core

/*
 * Keeps the listener in a service slot of the current runtime, so it belongs to one run; with none
 * installed, Get returns a shared object whose callbacks do nothing.
 */
#include "content/bundles/asset_bundle_listener.h"

#include "platform/engine/runtime.h"

namespace Core {
namespace {
struct ListenerSlot : eng::RuntimeService {
  AssetBundleListener* listener = nullptr;
};
}  // namespace

AssetBundleListener& AssetBundleListener::Get() {
  AssetBundleListener* listener = eng::Runtime::Current().Service<ListenerSlot>().listener;
  static AssetBundleListener inert;
  return listener ? *listener : inert;
}

void AssetBundleListener::Set(AssetBundleListener* listener) {
  eng::Runtime::Current().Service<ListenerSlot>().listener = listener;
}

}  // namespace Core

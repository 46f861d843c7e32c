/*
 * Keeps the battle's ArrowHost pointer in a service of the current runtime. Get falls back to an
 * inert host stored in that same slot, so a caller has a usable reference either way, while
 * Installed reports the bare pointer.
 */
#include "gameplay/arrows/arrow_host.h"

#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Core {
namespace {

struct InertHost final : ArrowHost {
  float Clock() const override { return 0; }
  bool UpScroll() const override { return false; }
  bool AutoPlay() const override { return false; }
  // Height over width, so about 1.78: a portrait screen.
  float ScreenShape() const override { return 16.0f / 9.0f; }
  bool Vibrates() const override { return false; }
  const eng::Transform* Target(int) const override { return nullptr; }
  void PlayerPose(float, float) override {}
  void ShowHit(int) override {}
  void AutoPress(int) override {}
  void AutoRelease(int) override {}
  void OnArrowGone(Arrow&) override {}
};

struct HostSlot : eng::RuntimeService {
  ArrowHost* host = nullptr;
  InertHost inert;
  bool reported = false;
};

}  // namespace

ArrowHost& ArrowHost::Get() {
  HostSlot& slot = eng::Runtime::Current().Service<HostSlot>();
  if (slot.host) return *slot.host;
  if (!slot.reported) {
    // Set never clears this flag, so a later spell without a host in the same run stays silent.
    slot.reported = true;
    eng::Debug::LogError("Arrow: no battle to fly in; install an ArrowHost (GameManager does)");
  }
  return slot.inert;
}

ArrowHost* ArrowHost::Installed() {
  // TryCurrent lets this be asked with no runtime at all, which also gives null.
  eng::Runtime* rt = eng::Runtime::TryCurrent();
  return rt ? rt->Service<HostSlot>().host : nullptr;
}

// Whoever installs a host must pass null before destroying it, or Get returns a dangling
// reference.
void ArrowHost::Set(ArrowHost* host) { eng::Runtime::Current().Service<HostSlot>().host = host; }

}  // namespace Core

/*
 * Keeps the installed click in a service of the current eng::Runtime rather than in a global, so
 * Play finds only what Set stored under that same runtime.
 */
#include "ui_manager/click_sound.h"

#include "platform/engine/runtime.h"

namespace Core {
namespace {
struct ClickSlot : eng::RuntimeService {
  ClickSound* sound = nullptr;
};
}  // namespace

void ClickSound::Play() {
  if (ClickSound* sound = eng::Runtime::Current().Service<ClickSlot>().sound) sound->PlayClick();
}

void ClickSound::Set(ClickSound* sound) {
  eng::Runtime::Current().Service<ClickSlot>().sound = sound;
}

}  // namespace Core

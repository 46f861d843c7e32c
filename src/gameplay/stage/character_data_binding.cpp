/*
 * Swaps the controller on a character's animator and poses the character by writing one float
 * parameter. SetAnimator releases the old controller through Unload before it loads the next, and
 * SetAnimation writes a pose and, for the player, arms the timer that ends a miss.
 */
#include "gameplay/stage/character_data_binding.h"

#include "gameplay/link/battle_link.h"
#include "platform/engine/resources.h"

namespace Core {
namespace {
std::string WithoutAll(std::string s, const std::string& part) {
  // `part` must not be empty: an empty string is found at 0 every time, so the loop would not end.
  for (size_t at; (at = s.find(part)) != std::string::npos;) s.erase(at, part.size());
  return s;
}
}  // namespace

void CharacterDataBinding::Awake() {
  if (!characterAnimator) characterAnimator = GetComponent<eng::Animator>();
}

void CharacterDataBinding::SetAnimator(const std::string& path, bool isStreaming) {
  const std::string name = WithoutAll(path, "Animator/");
  if (characterAnimator) {
    if (name == characterAnimator->gameObject().name()) return;
    Unload();
  }
  // A streamed controller is requested by the stripped name, any other by the whole path.
  std::shared_ptr<const eng::AnimatorController> controller =
      isStreaming ? StageLink::Get().LoadAnimator(name) : eng::LoadAnimatorController(path);
  if (characterAnimator) characterAnimator->runtimeAnimatorController = std::move(controller);
}

void CharacterDataBinding::Unload() {
  if (!characterAnimator || !characterAnimator->runtimeAnimatorController) return;
  // Let go first: the sweep below frees what nobody holds, and this reference would keep the
  // controller alive.
  characterAnimator->runtimeAnimatorController.reset();
  eng::Resources::UnloadUnusedAssets();
}

void CharacterDataBinding::SetAnimation(float index) {
  if (!characterAnimator) return;
  characterAnimator->SetFloat(kParameter, index);
  if (index >= 5 && isBoy) {
    // A second miss inside the hold restarts the 0.5 s instead of being cut short by the first
    // timer.
    missIdle_.Kill();
    eng::Handle<CharacterDataBinding> self(this);
    missIdle_ = eng::tween::DelayedCall(kMissHold, [self] {
      if (self && self->characterAnimator) self->characterAnimator->SetFloat(kParameter, 0);
    });
  }
}

float CharacterDataBinding::CurrentIndex() const {
  return characterAnimator ? characterAnimator->GetFloat(kParameter) : 0;
}

}  // namespace Core

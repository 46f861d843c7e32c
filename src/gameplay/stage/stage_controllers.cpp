/*
 * Behaviours for single stage objects, each driven by its own engine callbacks and independent of
 * the others, apart from the cycle controllers, which share one base. Several act later, through a
 * tween delay or a song event. Those callbacks capture a handle and test it when they run, because
 * the object may have been destroyed by then.
 */
#include "gameplay/stage/stage_controllers.h"

#include "gameplay/link/battle_link.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"
#include "platform/engine/time.h"
#include "platform/pool.h"

namespace Core {

void CharacterCycleController::Start() {
  eng::Debug::Log("show character");
  // Step increments before it shows, so -1 makes the first call land on character 0. With delays
  // 65, 130, 195 and 255 the characters shown are 0, then 1, 2, 3 and 4.
  index = advance_ ? -1 : 0;
  Step();
  eng::Handle<CharacterCycleController> self(this);
  // The delays are all started here, so each counts from start and not from the one before it.
  for (float t : times_)
    pending_.push_back(eng::tween::DelayedCall(
        t,
        [self] {
          if (self) self->Step();
        },
        true));
}

void CharacterCycleController::OnDestroy() {
  for (auto& t : pending_) t.Kill();
}

void CharacterCycleController::Step() {
  if (advance_) ++index;
  ShowOnly(index);
}

void CharacterCycleController::ShowOnly(int i) {
  // An index past the end switches every character off: with a single character, the first timed
  // advance hides it.
  for (int k = 0; k < static_cast<int>(characters.size()); ++k)
    if (characters[k]) characters[k]->gameObject().SetActive(k == i);
  if (i >= 0 && i < static_cast<int>(characters.size()) && characters[i])
    characters[i]->SetAnimation(0);
}

void Smith::Start() {
  eng::Handle<Smith> self(this);
  StageLink::Get().AddEventTime(90, [self] {
    if (self) self->StartCoroutine(self->Slap());
  });
}

eng::Routine Smith::Slap() {
  eng::Debug::Log("Slap");
  // chrisClip sets the number of swaps. When smithClip is shorter, smith keeps its last controller
  // for the remaining rounds.
  for (size_t i = 0; i < chrisClip.size(); ++i) {
    // Tested again in each round, since either animator can disappear during the 2 s wait.
    if (!smith || !chris) co_return;
    smith->setEnabled(false);
    chris->setEnabled(false);
    chris->runtimeAnimatorController = chrisClip[i];
    if (i < smithClip.size()) smith->runtimeAnimatorController = smithClip[i];
    smith->setEnabled(true);
    chris->setEnabled(true);
    co_await eng::WaitForSeconds{2};
  }
}

void Mommytime::Start() {
  if (auto* sprite = GetComponent<eng::SpriteRenderer>())
    eng::tween::Fade(*sprite, 1, 1).SetDelay(1);
}

namespace {
// The delay is tied to the target and not to the component that asked for it: once started, it
// needs only the handle to `go`.
void HideThenShow(eng::Handle<eng::GameObject> go, float delay) {
  if (!go) return;
  go->SetActive(false);
  eng::tween::DelayedCall(delay, [go] {
    if (go) go->SetActive(true);
  });
}
}  // namespace

void ShowBoss::Start() { HideThenShow(boss, 20); }
void EnemyController::Start() { HideThenShow(enemy, 8); }

void CgCustom::Start() {
  eng::Handle<eng::SpriteRenderer> sprite(GetComponent<eng::SpriteRenderer>());
  StageLink::Get().AddToAction("glitch", [sprite] {
    if (sprite) sprite->SetFloat("_Disable", 0);
  });
}

void CharacterOverride::Start() {
  StageLink::Get().SetCharacter(type, dataBinding.get());
  eng::Debug::Log("set new character: " +
                  (dataBinding ? dataBinding->gameObject().name() : std::string("null")));
}

void Rotate::Start() { angle = transform().localEulerAngles; }

// The angle is summed in the field and written over the transform's, so a rotation set elsewhere
// lasts until the next frame at most.
void Rotate::Update() {
  angle.y += 100 * eng::Time::deltaTime();
  transform().localEulerAngles = angle;
}

void AutoDespawn::Start() {
  eng::Handle<eng::GameObject> go(&gameObject());
  eng::tween::DelayedCall(sec, [go] {
    if (go) eng::ObjectPool::Despawn(go.get());
  });
}

void AutoDestroy::OnEnable() {
  eng::Handle<eng::GameObject> go(&gameObject());
  eng::tween::DelayedCall(timeDestroy, [go] {
    if (go) eng::Destroy(go.get());
  });
}

void UnloadSpriteWhenDisable::OnDisable() {
  if (!spriteRenderer) return;
  // The reference goes before the sweep, which would otherwise still find the sprite in use.
  spriteRenderer->sprite.reset();
  eng::Resources::UnloadUnusedAssets();
}

void UnLoadTest::OnDisable() {
  if (auto* animator = GetComponent<eng::Animator>()) animator->runtimeAnimatorController.reset();
  if (auto* sprite = GetComponent<eng::SpriteRenderer>()) sprite->sprite.reset();
}

void LoadAnimatorTest::Update() {
  bool pressed = false;
  // Several touches that begin in the same frame count as one press.
  for (const eng::Touch& t : eng::Input::touches())
    if (t.phase == eng::TouchPhase::Began) pressed = true;
  if (!pressed) return;
  ++index;
  if (auto* animator = GetComponent<eng::Animator>())
    animator->SetFloat("Index", static_cast<float>(index));
}

}  // namespace Core

/*
 * Turns a released Escape key into closing the topmost panel, using one stack of panel handles
 * shared by every BaseScene of the current run. Update calls ProcessBackBtn, which asks the top
 * panel to close itself, or calls OnBaseBack when nothing is stacked. A live panel's entry is not
 * popped there: it stays on top until Remove is called.
 */
#include "framework/base_scene.h"

#include <vector>

#include "framework/back_obj.h"
#include "framework/run_state.h"
#include "platform/engine/input.h"
#include "platform/engine/log.h"

namespace Kestrune {

namespace {
struct BackStack : eng::RuntimeService {
  std::vector<eng::Handle<BackObj>> backObjs;
  std::function<void()> actionStackEmty;
};
BackStack& Stack() { return detail::RunState<BackStack>(); }
}  // namespace

void BaseScene::AddNewBackObj(BackObj* obj) { Stack().backObjs.emplace_back(obj); }

void BaseScene::Remove() {
  auto& stack = Stack();
  if (stack.backObjs.empty()) return;
  stack.backObjs.pop_back();
  if (stack.backObjs.empty() && stack.actionStackEmty) {
    // Run from a copy, so the callback can replace or clear actionStackEmty without destroying the
    // function being executed.
    auto action = stack.actionStackEmty;
    action();
  }
}

std::function<void()>& BaseScene::actionStackEmty() { return Stack().actionStackEmty; }

int BaseScene::BackStackCount() { return static_cast<int>(Stack().backObjs.size()); }

BackObj* BaseScene::BackStackTop() {
  auto& stack = Stack().backObjs;
  return stack.empty() ? nullptr : stack.back().get();
}

void BaseScene::Update() {
  if (!isLockEscape && eng::Input::GetKeyUp(eng::KeyCode::Escape)) ProcessBackBtn();
}

void BaseScene::ProcessBackBtn() {
  auto& stack = Stack().backObjs;
  if (stack.empty()) {
    OnBaseBack();
    return;
  }
  BackObj* top = stack.back().get();
  if (!top) {
    // A panel destroyed while open can never close itself; drop its entry so the key works
    // again from the next press.
    stack.pop_back();
    return;
  }
  if (top->allowBack) top->DoOff();
}

// Unlike Remove, emptying the stack here does not run actionStackEmty; the callback stays set
// until OnDestroy.
void BaseScene::OnDisable() { Stack().backObjs.clear(); }

void BaseScene::OnDestroy() {
  auto& stack = Stack();
  stack.backObjs.clear();
  stack.actionStackEmty = nullptr;
}

void BaseScene::Start() { LogStart(); }

void BaseScene::OnEnable() { LogStart(); }

void BaseScene::LogStart() {
  eng::Debug::Log("Start Scene : <color=yellow>" + gameObject().name() + "</color>");
}

}  // namespace Kestrune

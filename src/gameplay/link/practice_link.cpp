/*
 * Finds the practice link installed for the current run, falling back to a shared base object
 * whose default answers do nothing, except Retry, which restarts through the menu link.
 */
#include "gameplay/link/practice_link.h"

#include "gameplay/link/battle_link.h"
#include "platform/engine/runtime.h"

namespace Core {
namespace {
struct PracticeState : eng::RuntimeService {
  PracticeLink* link = nullptr;
};
}  // namespace

void PracticeLink::Retry() { MenuLink::Get().RestartGame(); }

PracticeLink& PracticeLink::Get() {
  static PracticeLink none;
  PracticeLink* link = eng::Runtime::Current().Service<PracticeState>().link;
  return link ? *link : none;
}

void PracticeLink::Set(PracticeLink* link) {
  eng::Runtime::Current().Service<PracticeState>().link = link;
}

}  // namespace Core

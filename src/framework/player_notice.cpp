/*
 * Tells the player something once per cause until that cause is cleared. Texts go to the shower,
 * or wait in order until one is set.
 */
#include "framework/player_notice.h"

#include <set>

#include "framework/run_state.h"
#include "platform/engine/log.h"

namespace Kestrune {

namespace {

struct NoticeState : eng::RuntimeService {
  std::set<std::string, std::less<>> active;
  std::vector<std::string> told, waiting;
  PlayerNotice::Shower shower;
};

NoticeState& Notices() { return detail::RunState<NoticeState>(); }

}  // namespace

void PlayerNotice::Tell(const std::string& cause, const std::string& text) {
  NoticeState& s = Notices();
  // A cause that is still active stops here, even when its text differs.
  if (!s.active.insert(cause).second) return;
  eng::Debug::LogWarning("Told the player: " + text);
  s.told.push_back(text);
  if (s.shower)
    s.shower(text);
  else
    s.waiting.push_back(text);
}

void PlayerNotice::Clear(const std::string& cause) { Notices().active.erase(cause); }

void PlayerNotice::SetShower(Shower shower) {
  NoticeState& s = Notices();
  s.shower = std::move(shower);
  if (!s.shower) return;
  // Taking the queue out first leaves it empty, so a later shower does not repeat these texts.
  for (const std::string& text : std::exchange(s.waiting, {})) s.shower(text);
}

const std::vector<std::string>& PlayerNotice::Told() { return Notices().told; }

}  // namespace Kestrune

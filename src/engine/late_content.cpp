/*
 * Answers questions about late content from one process-wide set of callbacks; without a state
 * callback the content counts as present.
 */
#include "platform/engine/late_content.h"

#include <utility>

namespace eng {

namespace {
LateContent::Source& Installed() {
  static LateContent::Source source;
  return source;
}
}  // namespace

void LateContent::Install(Source source) { Installed() = std::move(source); }

LateContent::State LateContent::Now() {
  const Source& s = Installed();
  return s.state ? s.state() : State::In;
}

float LateContent::Progress() {
  const Source& s = Installed();
  if (Now() == State::In) return 1;
  return s.progress ? s.progress() : 0;
}

void LateContent::Retry() {
  // Retry is passed on only from the Failed state; otherwise the call does nothing.
  if (const Source& s = Installed(); s.retry && Now() == State::Failed) s.retry();
}

}  // namespace eng

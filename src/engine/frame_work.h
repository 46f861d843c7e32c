#pragma once
// Main-thread work that a frame trace names: file reads, picture and clip decodes, textures.
// Off unless a trace is being written; then each piece of work adds one short entry, so a
// hitch in the trace says what it was. Not for game code.
#include <chrono>
#include <string>
#include <string_view>

namespace eng::detail {

void EnableWorkNotes(bool on);
bool WorkNotesOn();
/// Adds "<what> <name> <ms>" to the current frame's notes (any thread).
void NoteWork(std::string_view what, std::string_view name, double seconds);
/// Appends the notes since the last call, separated by "; ", to `out` and clears them.
void TakeWorkNotes(std::string& out);

/// Times its scope and notes it when notes are on. `name` must outlive the timer.
class WorkTimer {
 public:
  WorkTimer(std::string_view what, std::string_view name) : what_(what), name_(name) {
    if (WorkNotesOn()) start_ = std::chrono::steady_clock::now(), on_ = true;
  }
  ~WorkTimer() {
    if (on_)
      NoteWork(what_, name_,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count());
  }
  WorkTimer(const WorkTimer&) = delete;
  WorkTimer& operator=(const WorkTimer&) = delete;

 private:
  std::string_view what_, name_;
  std::chrono::steady_clock::time_point start_{};
  bool on_ = false;
};

}  // namespace eng::detail

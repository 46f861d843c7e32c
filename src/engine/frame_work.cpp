/*
 * Collects short timing notes from any thread into one mutex-guarded string, which TakeWorkNotes
 * drains; an atomic flag lets callers skip the work while notes are off.
 */
#include "engine/frame_work.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace eng::detail {

namespace {
std::atomic<bool> g_on{false};
std::mutex g_mutex;
std::string g_notes;
}  // namespace

void EnableWorkNotes(bool on) { g_on.store(on, std::memory_order_relaxed); }
bool WorkNotesOn() { return g_on.load(std::memory_order_relaxed); }

void NoteWork(std::string_view what, std::string_view name, double seconds) {
  if (!WorkNotesOn()) return;
  char ms[32];
  // The leading space parts the time from the text before it: 0.0125 seconds gives " 12.50ms".
  std::snprintf(ms, sizeof ms, " %.2fms", seconds * 1000);
  std::lock_guard lock(g_mutex);
  if (!g_notes.empty()) g_notes += "; ";
  g_notes.append(what);
  if (!name.empty()) g_notes.append(" ").append(name);
  g_notes += ms;
}

void TakeWorkNotes(std::string& out) {
  std::lock_guard lock(g_mutex);
  out += g_notes;
  g_notes.clear();
}

}  // namespace eng::detail

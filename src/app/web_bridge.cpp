#include "app/web_bridge.h"

#include "app/host.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/threading.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>

#include "app/driver.h"
#include "engine/sdl/sdl_backend.h"
#include "platform/engine/late_content.h"
#include "platform/engine/save_writer.h"

namespace {
tugbeat::app::Host* g_host = nullptr;
std::string g_answer;

// Copies to IndexedDB, numbered: a write waits for the copy asked for after it.
std::mutex g_commitMutex;
std::condition_variable g_committed;
int g_asked = 0;
int g_done = 0;

// Asks the page for a copy; `ticket` comes back through tugbeat_committed when it is done.
EM_JS(void, AskPageCopy, (int ticket), {
  if (Module.tugbeatPersist)
    Module.tugbeatPersist(function() { _tugbeat_committed(ticket); });
  else
    _tugbeat_committed(ticket);
});

void AskPageCopyOnMain(int ticket) { AskPageCopy(ticket); }

// On the main thread the page's copy is asked for and not waited for: its answer comes from
// the browser's event loop, which this thread would be holding. A writer thread waits for it,
// but not forever: a main thread waiting for that writer (a flush) holds the answer back.
void CommitToIndexedDb() {
  if (emscripten_is_main_runtime_thread()) {
    EM_ASM({
      if (Module.tugbeatPersist) Module.tugbeatPersist();
    });
    return;
  }
  std::unique_lock lock(g_commitMutex);
  const int ticket = ++g_asked;
  emscripten_async_run_in_main_runtime_thread(EM_FUNC_SIG_VI,
                                              reinterpret_cast<void*>(&AskPageCopyOnMain), ticket);
  g_committed.wait_for(lock, std::chrono::seconds(3), [&] { return g_done >= ticket; });
}
// The stages' package that the page fetches after the first screen (web/pre.js): 0 in (or a
// page that brings everything at once), 1 coming, 2 failed.
EM_JS(int, PageStageState, (), {
  var s = Module.tugbeatStage;
  if (!s || s.state == 'in') return 0;
  return s.state == 'failed' ? 2 : 1;
});
EM_JS(double, PageStageProgress, (), {
  var s = Module.tugbeatStage;
  return s && s.total ? s.loaded / s.total : 0;
});
EM_JS(void, PageStageRetry, (), {
  if (Module.tugbeatStage) Module.tugbeatStage.start();
});
}  // namespace

// The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tugbeat_drive(const char* line) {
  if (!g_host) return R"({"ok":false,"error":"the game has not started"})";
  g_answer = g_host->driver().Handle(line ? line : "").dump();
  return g_answer.c_str();
}

// The page's copy numbered `ticket` (and every one before it) is in IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void tugbeat_committed(int ticket) {
  {
    std::lock_guard lock(g_commitMutex);
    if (ticket > g_done) g_done = ticket;
  }
  g_committed.notify_all();
}
#endif

namespace tugbeat::app {
void ConnectPageStorage() {
#ifdef __EMSCRIPTEN__
  eng::SaveWriter::SetCommit(CommitToIndexedDb);
  using State = eng::LateContent::State;
  eng::LateContent::Install(
      {[] {
         const int state = PageStageState();
         return state == 0 ? State::In : state == 2 ? State::Failed : State::Coming;
       },
       [] { return static_cast<float>(PageStageProgress()); }, [] { PageStageRetry(); }});
#endif
}

void ExposeToPage([[maybe_unused]] Host& host) {
#ifdef __EMSCRIPTEN__
  g_host = &host;
  // The page's clock of the frame's "realTime", so that a page script or the browser test can
  // date a touch for the game's clock (the browser stamps events on the page's clock).
  host.driver().AddStateProvider([](nlohmann::json& s) {
    s["pageTime"] = eng::sdl::WebInputReadAt();
    // A write whose copy outlasted the writer's wait is not in IndexedDB yet: "writing" stays
    // above 0 until that copy is.
    std::lock_guard lock(g_commitMutex);
    s["writing"] = s.value("writing", 0L) + (g_asked - g_done);
  });
#endif
}
}  // namespace tugbeat::app

#include "app/web_bridge.h"

#include "app/host.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

#include <string>

namespace {
tugbeat::app::Host* g_host = nullptr;
std::string g_answer;
}  // namespace

// The answer stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* tugbeat_drive(const char* line) {
  if (!g_host) return R"({"ok":false,"error":"the game has not started"})";
  g_answer = g_host->driver().Handle(line ? line : "").dump();
  return g_answer.c_str();
}
#endif

namespace tugbeat::app {
void ExposeToPage([[maybe_unused]] Host& host) {
#ifdef __EMSCRIPTEN__
  g_host = &host;
#endif
}
}  // namespace tugbeat::app

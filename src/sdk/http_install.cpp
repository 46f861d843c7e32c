/*
 * Chooses the process-wide HTTP client under a mutex: the installed one if there is any, otherwise
 * the default, which installing null brings back.
 */
#include <memory>
#include <mutex>

#include "platform/http.h"
#include "sdk/http_default.h"

namespace http {
namespace {
std::mutex g_installMutex;
std::shared_ptr<Client> g_installed;
}  // namespace

Client& Current() {
  std::lock_guard lock(g_installMutex);
  if (g_installed) return *g_installed;
  return DefaultClient();
}

void Install(std::shared_ptr<Client> client) {
  std::lock_guard lock(g_installMutex);
  g_installed = std::move(client);
}
}  // namespace http

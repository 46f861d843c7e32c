#pragma once
// HTTP client with progress: fetches a URL's bytes in the background and reports back on the
// main thread (through eng::rx::MainThreadDispatcher), so callers never see another thread.
// Implementations also serve file:// URLs, which is how a local build plays streamed content.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace http {

/// What a finished GET produced. `ok` only for a complete body with a non-error status.
struct Response {
  bool ok = false;
  long status = 0;    // HTTP status; 0 for file:// URLs and transport failures
  std::string error;  // why it failed, for the log; empty when ok
  std::vector<uint8_t> body;
};

/// A running GET. Cancelling drops its pending callbacks; none runs after Cancel returns.
class Request {
 public:
  virtual ~Request() = default;
  virtual void Cancel() = 0;
};

using ProgressFn = std::function<void(float fraction)>;
using DoneFn = std::function<void(const Response&)>;

class Client {
 public:
  virtual ~Client() = default;
  /// Starts a GET of `url` into memory, with no retry and the client's download limits (time,
  /// redirects, and a cap on the body held in memory). `onProgress` gets fractions 0..1
  /// while bytes arrive (only when the size is known), `onDone` exactly once, unless the
  /// request is cancelled first. Both run on the main thread.
  virtual std::shared_ptr<Request> Get(const std::string& url, ProgressFn onProgress,
                                       DoneFn onDone) = 0;
  /// A download: the body is written to `file` (created or replaced) as it arrives, never held
  /// in memory, and the transfer fails once it passes `maxBytes`. `Response::body` stays empty.
  /// Only a complete body leaves the file behind; on failure or Cancel it is removed. Slow,
  /// stalled and redirect-looping transfers fail within the client's download limits.
  virtual std::shared_ptr<Request> GetToFile(const std::string& url, const std::string& file,
                                             uint64_t maxBytes, ProgressFn onProgress,
                                             DoneFn onDone) = 0;
};

/// The client the game uses: the installed one, else a process-wide libcurl client.
Client& Current();
/// Installs `client` (null goes back to the default). The caller keeps it alive while in use.
void Install(std::shared_ptr<Client> client);

}  // namespace http

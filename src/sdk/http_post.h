#pragma once
// Blocking HTTP calls with time-outs for the SDK clients' own worker threads (never the main
// thread): a JSON POST for the event collector and a bounded GET for remote configuration.
// file:// addresses work for GET, which is how the packaged configuration document is read.
#include <atomic>
#include <string>

namespace http {

struct Timeouts {
  long connectMs = 3000;  // to establish the connection
  long totalMs = 10000;   // for the whole exchange
};

struct Answer {
  long status = 0;    // HTTP status; 0 for file:// and when no answer came
  std::string error;  // transport failure, empty when an answer came
  std::string body;
  bool Ok2xx() const { return error.empty() && status >= 200 && status < 300; }
};

/// POSTs `body` as application/json. `abort`, when set to true by another thread, ends the
/// transfer early (an error answer).
Answer PostJson(const std::string& url, const std::string& body, const Timeouts& timeouts,
                const std::atomic<bool>* abort = nullptr, size_t maxAnswerBytes = 1 << 16);
/// GETs `url`; a body larger than `maxBytes` fails.
Answer GetBounded(const std::string& url, const Timeouts& timeouts, size_t maxBytes,
                  const std::atomic<bool>* abort = nullptr);

}  // namespace http

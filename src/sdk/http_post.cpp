/*
 * Makes blocking libcurl calls bounded in time and answer size. PostJson and GetBounded set what
 * is particular to their method, then Perform sets the rest and runs the transfer on the calling
 * thread. A transport failure fills the error and leaves the status 0 and the body empty, whereas
 * an HTTP error status counts as an answer with no error.
 */
#include "sdk/http_post.h"

#include <curl/curl.h>

#include <memory>

namespace http {

namespace {

struct Sink {
  std::string* body;
  size_t limit;
  bool overflow = false;
};

// A block that would pass the limit is refused whole: with a limit of 65536 and 65000 bytes held,
// another 1000 ends the transfer. A limit of 0 admits no byte at all.
size_t Collect(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<Sink*>(user);
  const size_t n = size * count;
  if (sink->body->size() + n > sink->limit) {
    sink->overflow = true;
    return 0;  // ends the transfer
  }
  sink->body->append(data, n);
  return n;
}

int CheckAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  auto* abort = static_cast<const std::atomic<bool>*>(user);
  return abort && abort->load() ? 1 : 0;
}

Answer Perform(CURL* curl, const std::string& url, const Timeouts& t, size_t maxBytes,
               const std::atomic<bool>* abort) {
  static const bool init = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)init;
  Answer answer;
  Sink sink{&answer.body, maxBytes};
  char errbuf[CURL_ERROR_SIZE] = {0};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, t.connectMs);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, t.totalMs);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, CheckAbort);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, abort);
  const CURLcode rc = curl_easy_perform(curl);
  // An oversized answer reaches libcurl as a write error, so the overflow flag is asked first;
  // then comes the detailed message if there is one, else the general text.
  if (rc != CURLE_OK) {
    answer.error = sink.overflow ? "answer larger than " + std::to_string(maxBytes) + " bytes"
                                 : (errbuf[0] ? std::string(errbuf) : curl_easy_strerror(rc));
    answer.body.clear();
    return answer;
  }
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &answer.status);
  return answer;
}

struct EasyDeleter {
  void operator()(CURL* c) const { curl_easy_cleanup(c); }
};

}  // namespace

Answer PostJson(const std::string& url, const std::string& body, const Timeouts& timeouts,
                const std::atomic<bool>* abort, size_t maxAnswerBytes) {
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return {0, "cannot start a transfer", ""};
  curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
  headers = curl_slist_append(headers, "Expect:");  // no 100-continue round trip
  curl_easy_setopt(curl.get(), CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl.get(), CURLOPT_POST, 1L);
  // libcurl keeps only this pointer, which is enough because the call blocks until the transfer
  // ends. The size is given separately, so a zero byte does not cut the body short.
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl.get(), CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  Answer answer = Perform(curl.get(), url, timeouts, maxAnswerBytes, abort);
  curl_slist_free_all(headers);
  return answer;
}

Answer GetBounded(const std::string& url, const Timeouts& timeouts, size_t maxBytes,
                  const std::atomic<bool>* abort) {
  std::unique_ptr<CURL, EasyDeleter> curl(curl_easy_init());
  if (!curl) return {0, "cannot start a transfer", ""};
  // A redirect comes back as the answer itself, with a status such as 302, so Ok2xx is false for
  // it.
  curl_easy_setopt(curl.get(), CURLOPT_FOLLOWLOCATION, 0L);
  Answer answer = Perform(curl.get(), url, timeouts, maxBytes, abort);
  return answer;
}

}  // namespace http

// HTTP in the browser: the page's fetch behind platform/http.h and the blocking calls of
// sdk/http_post.h. A request started on the main thread reports there (fetch's callbacks run on
// the thread that started it); the blocking calls run on worker threads only, as with libcurl.
// file:// addresses read the page's own file system, as the desktop reads the disk.
#include <emscripten/fetch.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include "platform/http.h"
#include "platform/rx.h"
#include "sdk/http_default.h"
#include "sdk/http_post.h"

namespace http {
namespace {

constexpr long kTotalMs = 300'000;  // a whole bundle on a slow line, and no longer

bool IsFile(const std::string& url) { return url.rfind("file://", 0) == 0; }

// A file over the limit leaves `out` empty, and one that cannot be opened leaves it untouched.
bool ReadFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>& out,
              std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot open " + path;
    return false;
  }
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  if (out.size() > maxBytes) {
    out.clear();
    error = "larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  return true;
}

// One transfer, shared between the caller's handle and the browser. The browser knows it only by
// the raw pointer in userData, so `self` keeps it alive if the caller drops the handle; Finish and
// Cancel release that reference.
struct Job : Request, std::enable_shared_from_this<Job> {
  std::string url, file;
  uint64_t maxBytes = UINT64_MAX;
  ProgressFn onProgress;
  DoneFn onDone;
  emscripten_fetch_t* fetch = nullptr;
  bool cancelled = false;
  std::shared_ptr<Job> self;  // alive while the browser holds the request

  void Cancel() override {
    if (cancelled) return;
    cancelled = true;
    if (fetch) emscripten_fetch_close(fetch);  // aborts it; no callback of ours runs after
    fetch = nullptr;
    self.reset();
  }

  // Common end of a transfer, reached from success, from error and from the progress callback when
  // the limit is passed. Status is judged before size, and size before anything is stored.
  void Finish(emscripten_fetch_t* f, bool transportOk) {
    Response r;
    r.status = f->status;
    if (!transportOk || f->status < 200 || f->status >= 300) {
      r.error = f->statusText[0] ? f->statusText : "the request failed";
    } else if (f->numBytes > maxBytes) {
      r.error = "larger than " + std::to_string(maxBytes) + " bytes";
    } else if (!file.empty()) {
      // Written under a temporary name and renamed once complete, so a failed write leaves
      // whatever stood under the final name. The result of fclose counts as well, since buffered
      // bytes may fail only then.
      std::string tmp = file + ".part";
      std::FILE* out = std::fopen(tmp.c_str(), "wb");
      bool wrote = out && std::fwrite(f->data, 1, f->numBytes, out) == f->numBytes;
      if (out) wrote = std::fclose(out) == 0 && wrote;
      if (wrote && std::rename(tmp.c_str(), file.c_str()) == 0) {
        r.ok = true;
      } else {
        std::remove(tmp.c_str());
        r.error = "cannot write " + file;
      }
    } else {
      r.body.assign(f->data, f->data + f->numBytes);
      r.ok = true;
    }
    // Must follow the copying above, because the data belongs to the fetch. Clearing the pointer
    // keeps a Cancel made from within onDone from closing it a second time.
    emscripten_fetch_close(f);
    fetch = nullptr;
    // The local reference keeps the job alive until onDone has returned, even if the caller holds
    // no handle.
    auto keep = std::move(self);
    if (!cancelled && onDone) onDone(r);
  }
};

Job* Of(emscripten_fetch_t* f) { return static_cast<Job*>(f->userData); }

class FetchClient : public Client {
 public:
  // The empty file name makes Finish deliver the bytes in the response body instead of on disk.
  std::shared_ptr<Request> Get(const std::string& url, ProgressFn onProgress,
                               DoneFn onDone) override {
    return Start(url, "", UINT64_MAX, std::move(onProgress), std::move(onDone));
  }
  std::shared_ptr<Request> GetToFile(const std::string& url, const std::string& file,
                                     uint64_t maxBytes, ProgressFn onProgress,
                                     DoneFn onDone) override {
    return Start(url, file, maxBytes, std::move(onProgress), std::move(onDone));
  }

 private:
  static std::shared_ptr<Request> Start(const std::string& url, const std::string& file,
                                        uint64_t maxBytes, ProgressFn onProgress, DoneFn onDone) {
    auto job = std::make_shared<Job>();
    job->url = url;
    job->file = file;
    job->maxBytes = maxBytes;
    job->onProgress = std::move(onProgress);
    job->onDone = std::move(onDone);
    if (IsFile(url)) {  // the page's own files: answered on the next drain, like a transfer
      // Posting lets the caller receive its handle before onDone can run. The lambda holds the job
      // itself, so `self` stays unset, and onProgress is not called for files.
      eng::rx::MainThreadDispatcher::Post([job] {
        if (job->cancelled) return;
        Response r;
        std::vector<uint8_t> bytes;
        r.ok = ReadFile(job->url.substr(7), job->maxBytes, bytes, r.error);
        if (r.ok && !job->file.empty()) {
          std::ofstream out(job->file, std::ios::binary);
          out.write(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<std::streamsize>(bytes.size()));
          r.ok = static_cast<bool>(out);
          if (!r.ok) r.error = "cannot write " + job->file;
        } else if (r.ok) {
          r.body = std::move(bytes);
        }
        if (job->onDone) job->onDone(r);
      });
      return job;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = kTotalMs;
    attr.userData = job.get();
    attr.onsuccess = [](emscripten_fetch_t* f) { Of(f)->Finish(f, true); };
    attr.onerror = [](emscripten_fetch_t* f) { Of(f)->Finish(f, false); };
    attr.onprogress = [](emscripten_fetch_t* f) {
      Job* j = Of(f);
      // The total is zero when the server gives no length, so the bytes received are tested too.
      // Nothing may use the job or the fetch after Finish, which closes the one and may free the
      // other; hence the return.
      if (f->totalBytes > j->maxBytes || f->dataOffset + f->numBytes > j->maxBytes) {
        j->Finish(f, true);  // reports "larger than": the size check in Finish catches it
        return;
      }
      // Without a known total there is no fraction to report, and the division would be by zero.
      // 50 of 200 bytes reports 0.25.
      if (j->onProgress && f->totalBytes > 0)
        j->onProgress(static_cast<float>(f->dataOffset + f->numBytes) /
                      static_cast<float>(f->totalBytes));
    };
    // Set before the request starts, so the callbacks find the job alive whatever the caller does
    // with its handle.
    job->self = job;
    job->fetch = emscripten_fetch(&attr, url.c_str());
    return job;
  }
};

// An HTTP error status is not an error here: a 404 comes back with its status and body and an
// empty `error`. Status 0 means that no answer arrived. Of the timeouts only totalMs is used.
Answer Blocking(const char* method, const std::string& url, const std::string* body,
                const Timeouts& timeouts, size_t maxBytes) {
  Answer a;
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, method);
  // The synchronous flag makes emscripten_fetch return only when the transfer is over, so no
  // callbacks or userData are needed, and the local headers and the caller's body outlive their
  // use.
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_SYNCHRONOUS;
  attr.timeoutMSecs = static_cast<unsigned long>(timeouts.totalMs);
  // Names and values alternate, and the null ends the list.
  const char* headers[] = {"Content-Type", "application/json", nullptr};
  if (body) {
    attr.requestHeaders = headers;
    attr.requestData = body->data();
    attr.requestDataSize = body->size();
  }
  emscripten_fetch_t* f = emscripten_fetch(&attr, url.c_str());
  if (!f) {
    a.error = "the request could not start";
    return a;
  }
  a.status = f->status;
  if (f->status == 0) {
    a.error = f->statusText[0] ? f->statusText : "no answer";
  } else if (f->numBytes > maxBytes) {
    a.error = "answer larger than " + std::to_string(maxBytes) + " bytes";
  } else {
    a.body.assign(f->data, f->numBytes);
  }
  emscripten_fetch_close(f);
  return a;
}

}  // namespace

// Created on first use and never deleted, so the reference stays valid until the program ends.
Client& DefaultClient() {
  static FetchClient* fallback = new FetchClient();
  return *fallback;
}

Answer PostJson(const std::string& url, const std::string& body, const Timeouts& timeouts,
                const std::atomic<bool>* /*abort*/, size_t maxAnswerBytes) {
  return Blocking("POST", url, &body, timeouts, maxAnswerBytes);
}

Answer GetBounded(const std::string& url, const Timeouts& timeouts, size_t maxBytes,
                  const std::atomic<bool>* /*abort*/) {
  // A file read sets no status; the caller learns of a failure from `error` alone.
  if (IsFile(url)) {
    Answer a;
    std::vector<uint8_t> bytes;
    if (ReadFile(url.substr(7), maxBytes, bytes, a.error))
      a.body.assign(bytes.begin(), bytes.end());
    return a;
  }
  return Blocking("GET", url, nullptr, timeouts, maxBytes);
}

}  // namespace http

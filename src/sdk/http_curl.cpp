/*
 * Downloads addresses with libcurl, one thread per transfer, into memory or into a file. Get and
 * GetToFile make a Job and pass it to Submit, which answers a scripted failure or lets Start
 * launch Run or RunToFile. These end in Finish, which drops a cancelled job, parks a held one
 * until Release, or posts onDone to the main-thread dispatcher. mutex_ guards the lists and limits
 * shared with the workers and is let go before a join. Cancelling sets a flag that libcurl's
 * progress callback picks up.
 */
#include "sdk/http_curl.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "platform/rx.h"
#include "sdk/http_default.h"

namespace http {

// Shared by the caller, the worker and the posted callbacks, and kept alive by whichever lasts
// longest. The two atomics may change while several threads use the job; response belongs to the
// worker until Finish hands it on. An empty file means the body goes to memory.
struct CurlClient::Job : Request {
  std::string url;
  ProgressFn onProgress;
  DoneFn onDone;
  Response response;
  std::string file;       // GetToFile: where the body goes
  uint64_t maxBytes = 0;  // GetToFile: the body's limit
  std::atomic<bool> cancelled{false};
  std::atomic<float> lastProgress{-1};

  void Cancel() override { cancelled = true; }
};

namespace {

struct MemorySink {
  std::vector<uint8_t>* body = nullptr;
  uint64_t maxBytes = 0;
  bool tooLarge = false;
};

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<MemorySink*>(user);
  const size_t n = size * count;
  // With a cap of 100 and 90 bytes held, a chunk of 20 is refused whole. The flag is needed
  // because libcurl reports a short write only as a general write error.
  if (sink->body->size() + n > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // fails the transfer
  }
  sink->body->insert(sink->body->end(), data, data + n);
  return n;
}

struct ProgressCtx {
  const std::atomic<bool>* cancelled;
  std::function<void(float)> report;
};

// One main-thread report per visible change keeps the dispatcher's queue short.
template <class JobPtr>
ProgressCtx ProgressOf(const JobPtr& job) {
  return {&job->cancelled, [job](float f) {
            // Cuts to whole hundredths: 0.371 becomes 0.37, and 0.379 after it posts nothing.
            // lastProgress starts at -1 so that a first report of 0 still counts.
            const float step = static_cast<float>(static_cast<int>(f * 100)) / 100;
            if (job->cancelled || step <= job->lastProgress.exchange(step)) return;
            eng::rx::MainThreadDispatcher::Post([job, step] {
              if (!job->cancelled && job->onProgress) job->onProgress(step);
            });
          }};
}

// Runs on the worker during the transfer. The unnamed arguments are the upload's counts; total is
// 0 while the download's length is unknown, and then nothing is reported.
int OnCurlProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
  auto* ctx = static_cast<ProgressCtx*>(user);
  if (*ctx->cancelled) return 1;  // aborts the transfer
  if (ctx->report && total > 0) ctx->report(static_cast<float>(now) / static_cast<float>(total));
  return 0;
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

}  // namespace

CurlClient::CurlClient() {
  // The static runs libcurl's process-wide set-up once, however many clients are made.
  static const bool init = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)init;
}

// Workers use this object, so it waits for them. The joins come after the lock is released, since
// a worker may still need mutex_ to reach its end.
CurlClient::~CurlClient() {
  std::vector<Worker> workers;
  {
    std::lock_guard lock(mutex_);
    workers.swap(workers_);
    for (auto& w : workers) w.job->cancelled = true;  // running transfers stop at once
    for (auto& job : held_) job->cancelled = true;
    held_.clear();
  }
  for (auto& w : workers)
    if (w.thread.joinable()) w.thread.join();
}

void CurlClient::FailUrlsContaining(std::string part, long status) {
  std::lock_guard lock(mutex_);
  failing_[std::move(part)] = status;
}

void CurlClient::HoldUrlsContaining(std::string part) {
  std::lock_guard lock(mutex_);
  holding_.push_back(std::move(part));
}

// Ends the hold for exactly this part and hands on each held job whose address contains it, even
// one that another hold matches too. The stable partition keeps both groups in the order they
// arrived.
void CurlClient::Release(const std::string& part) {
  std::vector<std::shared_ptr<Job>> ready;
  {
    std::lock_guard lock(mutex_);
    std::erase(holding_, part);
    auto split = std::stable_partition(held_.begin(), held_.end(),
                                       [&](const auto& j) { return !Contains(j->url, part); });
    ready.assign(split, held_.end());
    held_.erase(split, held_.end());
  }
  for (auto& job : ready)
    eng::rx::MainThreadDispatcher::Post([job] {
      if (!job->cancelled && job->onDone) job->onDone(job->response);
    });
}

std::vector<std::string> CurlClient::Fetched() const {
  std::lock_guard lock(mutex_);
  return fetched_;
}

std::shared_ptr<Request> CurlClient::Get(const std::string& url, ProgressFn onProgress,
                                         DoneFn onDone) {
  auto job = std::make_shared<Job>();
  job->url = url;
  job->onProgress = std::move(onProgress);
  job->onDone = std::move(onDone);
  return Submit(std::move(job));
}

// Records the address and answers a scripted failure at once; anything else goes on the wire.
std::shared_ptr<Request> CurlClient::Submit(std::shared_ptr<Job> job) {
  std::optional<long> failStatus;
  {
    std::lock_guard lock(mutex_);
    fetched_.push_back(job->url);
    for (const auto& [part, status] : failing_)
      if (Contains(job->url, part)) failStatus = status;
  }
  if (failStatus) {
    job->response.status = *failStatus;
    job->response.error = "HTTP status " + std::to_string(*failStatus);
    // Goes through Finish like a real answer, so a hold applies to scripted failures too.
    Finish(job);
    return job;
  }
  return Start(std::move(job));
}

std::shared_ptr<Request> CurlClient::Start(std::shared_ptr<Job> job) {
  Reap();
  // Owned jointly by the thread and its Worker, since the thread may finish before the Worker is
  // in the list; a later Reap still sees the flag.
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([this, job, finished] {
    if (job->file.empty())
      Run(job);
    else
      RunToFile(job);
    *finished = true;
  });
  std::lock_guard lock(mutex_);
  workers_.push_back({std::move(thread), finished, job});
  return job;
}

std::shared_ptr<Request> CurlClient::GetToFile(const std::string& url, const std::string& file,
                                               uint64_t maxBytes, ProgressFn onProgress,
                                               DoneFn onDone) {
  auto job = std::make_shared<Job>();
  job->url = url;
  job->file = file;
  job->maxBytes = maxBytes;
  job->onProgress = std::move(onProgress);
  job->onDone = std::move(onDone);
  return Submit(std::move(job));
}

void CurlClient::SetDownloadLimits(const DownloadLimits& limits) {
  std::lock_guard lock(mutex_);
  limits_ = limits;
}

namespace {

/// The limits every download gets: bounded redirects that never leave HTTP(S), and time-outs
/// for a server that does not answer, stalls, or drips.
void ApplyDownloadLimits(CURL* curl, const CurlClient::DownloadLimits& limits, uint64_t maxBytes) {
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https,file");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, limits.connectSeconds);
  // Works together with LOW_SPEED_TIME: less than 1 byte a second for stallSeconds ends the
  // transfer, while totalSeconds bounds one that keeps trickling.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.stallSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, limits.totalSeconds);
  if (maxBytes)
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxBytes));
}

}  // namespace

// The same limits as a download to a file; the body is held in memory only up to its own cap.
void CurlClient::Run(const std::shared_ptr<Job>& job) {
  // A copy taken under the lock, so SetDownloadLimits affects transfers that start later, not one
  // under way.
  DownloadLimits limits;
  {
    std::lock_guard lock(mutex_);
    limits = limits_;
  }
  CURL* curl = curl_easy_init();
  Response& r = job->response;
  if (!curl) {
    r.error = "could not start a transfer";
    Finish(job);
    return;
  }
  ProgressCtx ctx = ProgressOf(job);
  MemorySink sink{&r.body, limits.memoryBytes};
  curl_easy_setopt(curl, CURLOPT_URL, job->url.c_str());
  // Keeps libcurl from using signals for time-outs, which do not mix with several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  ApplyDownloadLimits(curl, limits, limits.memoryBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  // Progress calls are off by default, and without them Cancel would not stop a running transfer.
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  // Size comes first because a refused chunk also shows up as a curl error. The status stays 0
  // when there was no HTTP answer, as with a file address, and that passes as success if curl
  // reports no error.
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the body is larger than " + std::to_string(limits.memoryBytes) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = curl_easy_strerror(code);
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  if (!r.ok) r.body.clear();
  Finish(job);
}

namespace {

struct FileSink {
  FILE* out = nullptr;
  uint64_t written = 0;
  uint64_t maxBytes = 0;
  bool tooLarge = false;
};

// Same contract as WriteBody, but a maxBytes of 0 means no limit.
size_t WriteToFile(char* data, size_t size, size_t count, void* user) {
  auto* sink = static_cast<FileSink*>(user);
  const size_t n = size * count;
  // libcurl's own limit only sees a declared length; a body without one is counted here.
  if (sink->maxBytes && sink->written + n > sink->maxBytes) {
    sink->tooLarge = true;
    return 0;  // fails the transfer
  }
  if (std::fwrite(data, 1, n, sink->out) != n) return 0;
  sink->written += n;
  return n;
}

}  // namespace

void CurlClient::RunToFile(const std::shared_ptr<Job>& job) {
  Response& r = job->response;
  DownloadLimits limits;
  {
    std::lock_guard lock(mutex_);
    limits = limits_;
  }
  FileSink sink;
  sink.maxBytes = job->maxBytes;
  // Empties an existing file at once, and a failure below removes it, so older content at this
  // path does not survive.
  sink.out = std::fopen(job->file.c_str(), "wb");
  CURL* curl = sink.out ? curl_easy_init() : nullptr;
  if (!curl) {
    r.error = sink.out
                  ? "could not start a transfer"
                  : "cannot create " + job->file + ": " + std::generic_category().message(errno);
    if (sink.out) std::fclose(sink.out);
    std::remove(job->file.c_str());
    Finish(job);
    return;
  }
  ProgressCtx ctx = ProgressOf(job);
  curl_easy_setopt(curl, CURLOPT_URL, job->url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  ApplyDownloadLimits(curl, limits, job->maxBytes);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  // On the disk before it counts: a crash right after must not leave a short file behind.
  const bool flushed = std::fflush(sink.out) == 0 && ::fsync(fileno(sink.out)) == 0;
  // Closes even after a failed flush, so the handle is released; either failure makes the download
  // fail below.
  const bool closed = std::fclose(sink.out) == 0;
  if (sink.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    r.error = "the body is larger than " + std::to_string(job->maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    r.error = curl_easy_strerror(code);
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else if (!flushed || !closed) {
    r.error = "cannot write " + job->file;
  } else {
    r.ok = true;
  }
  if (!r.ok) std::remove(job->file.c_str());
  Finish(job);
}

// Runs on the worker, or on the caller's thread for a scripted failure.
void CurlClient::Finish(const std::shared_ptr<Job>& job) {
  if (job->cancelled) {  // nobody waits for it any more, nor for its file
    if (!job->file.empty()) std::remove(job->file.c_str());
    return;
  }
  {
    std::lock_guard lock(mutex_);
    for (const auto& part : holding_)
      if (Contains(job->url, part)) {
        held_.push_back(job);
        return;
      }
  }
  // Cancel can still come between this post and its turn, so the flag is tested again there.
  eng::rx::MainThreadDispatcher::Post([job] {
    if (!job->cancelled && job->onDone) job->onDone(job->response);
  });
}

// Joins threads that have set finished, which is their last step, so the wait is short. Destroying
// a std::thread that is still joinable would end the program, so finished Workers are moved out
// before the list is cut.
void CurlClient::Reap() {
  std::vector<Worker> done;
  {
    std::lock_guard lock(mutex_);
    auto split = std::partition(workers_.begin(), workers_.end(),
                                [](const Worker& w) { return !*w.finished; });
    std::move(split, workers_.end(), std::back_inserter(done));
    workers_.erase(split, workers_.end());
  }
  for (auto& w : done) w.thread.join();
}

// Made on first use and never deleted, so no destructor has to join its threads while the process
// exits.
Client& DefaultClient() {
  static CurlClient* fallback = new CurlClient();
  return *fallback;
}

}  // namespace http

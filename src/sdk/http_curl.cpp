#include "sdk/http_curl.h"

#include <curl/curl.h>

#include <algorithm>
#include <optional>

#include "platform/rx.h"

namespace http {

struct CurlClient::Job : Request {
  std::string url;
  ProgressFn onProgress;
  DoneFn onDone;
  Response response;
  std::atomic<bool> cancelled{false};
  std::atomic<float> lastProgress{-1};

  void Cancel() override { cancelled = true; }
};

namespace {

std::mutex g_installMutex;
std::shared_ptr<Client> g_installed;

size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* body = static_cast<std::vector<uint8_t>*>(user);
  body->insert(body->end(), data, data + size * count);
  return size * count;
}

struct ProgressCtx {
  const std::atomic<bool>* cancelled;
  std::function<void(float)> report;
};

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
  static const bool init = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  (void)init;
}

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
  std::optional<long> failStatus;
  {
    std::lock_guard lock(mutex_);
    fetched_.push_back(url);
    for (const auto& [part, status] : failing_)
      if (Contains(url, part)) failStatus = status;
  }
  if (failStatus) {
    job->response.status = *failStatus;
    job->response.error = "HTTP status " + std::to_string(*failStatus);
    Finish(job);
    return job;
  }
  Reap();
  auto finished = std::make_shared<std::atomic<bool>>(false);
  std::thread thread([this, job, finished] {
    Run(job);
    *finished = true;
  });
  std::lock_guard lock(mutex_);
  workers_.push_back({std::move(thread), finished, job});
  return job;
}

void CurlClient::Run(std::shared_ptr<Job> job) {
  CURL* curl = curl_easy_init();
  Response& r = job->response;
  if (!curl) {
    r.error = "could not start a transfer";
    Finish(job);
    return;
  }
  ProgressCtx ctx{&job->cancelled, [job](float f) {
                    // One main-thread report per visible change keeps the queue short.
                    const float step = static_cast<float>(static_cast<int>(f * 100)) / 100;
                    if (job->cancelled || step <= job->lastProgress.exchange(step)) return;
                    eng::rx::MainThreadDispatcher::Post([job, step] {
                      if (!job->cancelled && job->onProgress) job->onProgress(step);
                    });
                  }};
  curl_easy_setopt(curl, CURLOPT_URL, job->url.c_str());
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // No overall time limit, but a connection that has sent nothing for a minute is dead:
  // failing it lets the player leave the loading screen.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, WriteBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnCurlProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &ctx);
  const CURLcode code = curl_easy_perform(curl);
  curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
  curl_easy_cleanup(curl);
  if (code != CURLE_OK) {
    r.error = curl_easy_strerror(code);
  } else if (r.status >= 400) {
    r.error = "HTTP status " + std::to_string(r.status);
  } else {
    r.ok = true;
  }
  if (!r.ok) r.body.clear();
  Finish(job);
}

void CurlClient::Finish(const std::shared_ptr<Job>& job) {
  if (job->cancelled) return;  // nobody waits for it any more
  {
    std::lock_guard lock(mutex_);
    for (const auto& part : holding_)
      if (Contains(job->url, part)) {
        held_.push_back(job);
        return;
      }
  }
  eng::rx::MainThreadDispatcher::Post([job] {
    if (!job->cancelled && job->onDone) job->onDone(job->response);
  });
}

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

Client& Current() {
  std::lock_guard lock(g_installMutex);
  if (g_installed) return *g_installed;
  // Never destroyed: its threads may outlive the statics they report to at process exit.
  static CurlClient* fallback = new CurlClient();
  return *fallback;
}

void Install(std::shared_ptr<Client> client) {
  std::lock_guard lock(g_installMutex);
  g_installed = std::move(client);
}

}  // namespace http

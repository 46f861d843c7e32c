#include "sdk/event_pipeline.h"

#include <chrono>
#include <optional>
#include <random>
#include <string_view>

#include "platform/engine/app.h"
#include "platform/engine/log.h"
#include "platform/engine/prefs.h"
#include "platform/rx.h"
#include "sdk/event_queue.h"
#include "sdk/http_post.h"
#include "sdk/record_codec.h"

namespace analytics {

EventPipeline& EventPipeline::Current() { return eng::Runtime::Current().Service<EventPipeline>(); }

EventPipeline::EventPipeline() : settings_(Settings()), ring_(kSlots) {
  path_ = eng::Application::persistentDataPath() + "/" + settings_.queueFile;
  {
    // Opened here once, so the count the game reports starts from what the file really holds.
    std::optional<EventQueue> opened(std::in_place, path_, settings_.queueBusyMs);
    if (!opened->ok() && opened->damaged()) {
      // Nothing can be read from it or added to it: keep it for a look, start an empty one.
      const std::string why = opened->error();
      opened.reset();
      const std::string aside = EventQueue::MoveAside(path_);
      if (!aside.empty())
        eng::Debug::LogWarning("Analytics queue " + path_ + " was damaged (" + why +
                               "); kept it as " + aside + " and started an empty queue");
      opened.emplace(path_, settings_.queueBusyMs);
    }
    EventQueue& queue = *opened;
    if (!queue.ok()) {
      eng::Debug::LogError("Analytics queue cannot be opened (" + path_ + "): " + queue.error() +
                           "; events of this run are not kept");
      return;
    }
    queued_ = queue.Count();
    installId_ = queue.InstallId();
  }
  ok_ = true;
  if (settings_.holdUntilConsent) {
    consentOpen_ = false;
    CheckConsent();
    if (!consentOpen_)
      hook_ =
          eng::Runtime::Current().AddPhaseHook(eng::FramePhase::Input, [this] { CheckConsent(); });
  }
  writer_ = std::thread([this] { WriterLoop(); });
  if (!settings_.collectorUrl.empty()) uploader_ = std::thread([this] { UploaderLoop(); });
}

EventPipeline::~EventPipeline() {
  if (hook_)
    if (auto* rt = eng::Runtime::TryCurrent()) rt->RemovePhaseHook(hook_);
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  abort_ = true;  // a transfer in flight ends now; its batch stays for the next run
  wakeWriter_.notify_all();
  wakeUploader_.notify_all();
  if (writer_.joinable()) writer_.join();
  if (uploader_.joinable()) uploader_.join();
  *alive_ = false;
  if (head_ != written_)
    eng::Debug::LogError("Analytics: " + std::to_string(head_ - written_) +
                         " events could not be written to the queue before quitting and are "
                         "lost (" +
                         writeError_ + ")");
}

// Nothing leaves the device before the player has answered the consent question.
void EventPipeline::CheckConsent() {
  if (consentOpen_) return;
  if (eng::PlayerPrefs::GetInt("ACCEPT_CONSENT", -1) < 0) return;
  {
    std::lock_guard lock(mutex_);
    consentOpen_ = true;
  }
  wakeUploader_.notify_all();
}

bool EventPipeline::Accept() {
  if (settings_.maxQueued > 0 && queued_ >= settings_.maxQueued) {
    // The file drops its oldest record for this one.
    ++dropped_;
    if (dropped_ == 1 || dropped_ % 1000 == 0)
      eng::Debug::LogWarning("Analytics queue full (" + std::to_string(settings_.maxQueued) +
                             " records): the oldest are dropped (" + std::to_string(dropped_) +
                             " so far)");
    return true;
  }
  ++queued_;
  return true;
}

void EventPipeline::CountDrop() {
  ++dropped_;
  if (dropped_ == 1 || dropped_ % 1000 == 0)
    eng::Debug::LogWarning("Analytics event dropped: the queue is not taking records (" +
                           std::to_string(dropped_) + " so far)");
}

char* EventPipeline::BeginRecord() {
  if (!ok_) return nullptr;
  std::lock_guard lock(mutex_);
  if (head_ - tail_ >= kSlots) return nullptr;
  return ring_[head_ % kSlots].data.data();
}

void EventPipeline::CommitRecord(size_t size) {
  if (!Accept()) return;
  bool wasEmpty;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = ring_[head_ % kSlots];
    slot.size = static_cast<uint32_t>(size);
    slot.large.clear();
    wasEmpty = head_ == tail_;
    ++head_;
  }
  // A busy writer finds the new record on its next pass without being woken.
  if (wasEmpty) wakeWriter_.notify_one();
}

void EventPipeline::CommitLarge(std::string body) {
  bool room;
  {
    std::lock_guard lock(mutex_);
    room = ok_ && head_ - tail_ < kSlots;
  }
  if (!room) return CountDrop();
  if (!Accept()) return;
  bool wasEmpty;
  {
    std::lock_guard lock(mutex_);
    Slot& slot = ring_[head_ % kSlots];
    slot.size = 0;
    slot.large = std::move(body);
    wasEmpty = head_ == tail_;
    ++head_;
  }
  if (wasEmpty) wakeWriter_.notify_one();
}

void EventPipeline::Flush() {
  std::unique_lock lock(mutex_);
  if (!writer_.joinable()) return;
  flushed_.wait(lock, [this] { return written_ == head_ || writeFailing_; });
}

void EventPipeline::PostLog(bool warning, std::string line) {
  eng::rx::MainThreadDispatcher::Post([alive = alive_, warning, line = std::move(line)] {
    if (!*alive) return;
    if (warning)
      eng::Debug::LogWarning(line);
    else
      eng::Debug::Log(line);
  });
}

void EventPipeline::WriterLoop() {
  std::optional<EventQueue> queue(std::in_place, path_, settings_.queueBusyMs);
  if (!queue->ok())
    PostLog(true, "Analytics queue writer cannot open " + path_ + ": " + queue->error() +
                      "; the events stay in memory and it tries again");
  std::vector<std::string_view> views;
  views.reserve(kSlots);
  std::unique_lock lock(mutex_);
  while (true) {
    wakeWriter_.wait(lock, [this] { return stop_ || head_ != tail_; });
    if (head_ == tail_) break;  // stopping with nothing left
    if (!queue->ok()) {
      lock.unlock();
      queue.emplace(path_, settings_.queueBusyMs);
      lock.lock();
    }
    const uint64_t from = tail_, to = head_;
    lock.unlock();
    // The slots from tail to head are the writer's until tail moves: the main thread only
    // writes past head.
    views.clear();
    for (uint64_t i = from; i < to; ++i) {
      const Slot& slot = ring_[i % kSlots];
      views.push_back(slot.large.empty() ? std::string_view(slot.data.data(), slot.size)
                                         : std::string_view(slot.large));
    }
    const int64_t dropped = queue->ok() ? queue->Append(views, settings_.maxQueued) : -1;
    lock.lock();
    if (dropped < 0) {
      // Kept in the ring (the main thread drops new records once it is full) and tried again.
      if (!writeFailing_)
        PostLog(true, "Analytics queue write failed: " + queue->error() +
                          "; the events stay in memory and the write is retried");
      writeFailing_ = true;
      writeError_ = queue->error();
      flushed_.notify_all();
      if (stop_) break;  // quitting: the destructor reports what is left
      wakeWriter_.wait_for(lock, std::chrono::milliseconds(kRetryMs), [this] { return stop_; });
      continue;
    }
    if (writeFailing_) PostLog(false, "Analytics queue takes records again");
    writeFailing_ = false;
    tail_ = to;
    written_ = to;
    pendingForUpload_ = true;
    flushed_.notify_all();
    wakeUploader_.notify_all();
  }
  flushed_.notify_all();
}

void EventPipeline::UploaderLoop() {
  EventQueue queue(path_, settings_.queueBusyMs);
  if (!queue.ok())
    return PostLog(true, "Analytics upload cannot open " + path_ + ": " + queue.error());
  const http::Timeouts timeouts{settings_.connectTimeoutMs, settings_.requestTimeoutMs};
  std::mt19937 jitter(std::random_device{}());
  int failures = 0;
  std::string body;
  while (true) {
    {
      std::unique_lock lock(mutex_);
      wakeUploader_.wait(lock, [this] { return stop_ || (consentOpen_ && pendingForUpload_); });
      if (stop_) return;
      // Cleared before the peek: a commit after it sets the flag again and wakes us.
      pendingForUpload_ = false;
    }
    std::vector<QueuedRecord> batch = queue.Peek(settings_.batchSize);
    if (batch.empty()) continue;
    {
      std::lock_guard lock(mutex_);
      pendingForUpload_ = true;  // more may follow this batch; a failed one is retried
    }
    size_t sent = 0, damaged = 0;
    body = BatchBody(installId_, batch, sent, damaged);
    if (damaged)
      PostLog(true,
              "Analytics upload left out " + std::to_string(damaged) + " damaged queue records");
    if (!sent) {  // nothing of this batch can ever be sent
      queue.Remove(batch.front().id, batch.back().id);
      const int64_t gone = static_cast<int64_t>(batch.size());
      eng::rx::MainThreadDispatcher::Post([alive = alive_, this, gone] {
        if (*alive) queued_ = queued_ > gone ? queued_ - gone : 0;
      });
      continue;
    }
    const http::Answer answer = http::PostJson(settings_.collectorUrl, body, timeouts, &abort_);
    if (answer.Ok2xx()) {
      queue.Remove(batch.front().id, batch.back().id);
      failures = 0;
      const auto taken = static_cast<int64_t>(sent), gone = static_cast<int64_t>(batch.size());
      eng::rx::MainThreadDispatcher::Post([alive = alive_, this, taken, gone] {
        if (!*alive) return;
        uploaded_ += taken;
        queued_ = queued_ > gone ? queued_ - gone : 0;
      });
      continue;
    }
    if (abort_) return;
    ++failures;
    const long ceiling = std::min<long>(
        settings_.backoffCapMs, settings_.backoffBaseMs * (1L << std::min(failures - 1, 20)));
    // Half to all of the step, so many devices do not come back in step.
    const long delay = std::uniform_int_distribution<long>(ceiling / 2, ceiling)(jitter);
    PostLog(true,
            "Analytics upload of " + std::to_string(batch.size()) + " events failed (" +
                (answer.error.empty() ? "HTTP " + std::to_string(answer.status) : answer.error) +
                "); retrying in " + std::to_string(delay) + " ms");
    std::unique_lock lock(mutex_);
    wakeUploader_.wait_for(lock, std::chrono::milliseconds(delay), [this] { return stop_; });
    if (stop_) return;
  }
}

}  // namespace analytics

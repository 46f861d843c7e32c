#pragma once
// From the main thread to the collector. Recording copies the record into a fixed ring (no
// allocation, no disk); a writer thread commits what the ring holds to the SQLite queue, one
// transaction per batch, within a few milliseconds; an uploader thread POSTs batches to the
// collector and removes a batch only after a 2xx answer, backing off exponentially (with
// jitter, up to a cap) after a failure. Neither thread ever touches game state.
//
// The queue size the game sees is kept on the main thread from what it handed over, so a run
// without a collector reports the same numbers on every replay.
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/runtime.h"
#include "sdk/analytics_settings.h"

namespace analytics {

class EventPipeline : public eng::RuntimeService {
 public:
  static constexpr size_t kSlotBytes = 1024;
  static constexpr size_t kSlots = 4096;

  /// The current run's pipeline (opened on first use).
  static EventPipeline& Current();
  EventPipeline();
  ~EventPipeline() override;

  /// A free slot to write a record into, or null when the ring is full. Main thread.
  char* BeginRecord();
  /// Counts a record that could not be taken (ring full or no queue file). Main thread.
  void CountDrop();
  /// Hands the slot's first `size` bytes over. Main thread.
  void CommitRecord(size_t size);
  /// For a record larger than a slot (rare): kept as it is, in order with the others.
  void CommitLarge(std::string body);

  /// Records on the device (accepted, not yet taken by a collector), as the main thread sees it.
  int64_t QueuedCount() const { return queued_; }
  int64_t DroppedCount() const { return dropped_; }
  int64_t UploadedCount() const { return uploaded_; }
  bool ok() const { return ok_; }
  /// Blocks until every accepted record is in the queue file (tests, quitting), or until the
  /// writer has found that the file does not take them for now.
  void Flush();
  /// How long the writer waits before trying a file that would not take records again.
  static constexpr int kRetryMs = 500;

 private:
  struct Slot {
    std::array<char, kSlotBytes> data;
    uint32_t size = 0;
    std::string large;  // used instead of data when a record does not fit
  };
  void WriterLoop();
  void UploaderLoop();
  void CheckConsent();
  bool Accept();
  void PostLog(bool warning, std::string line);

  ClientSettings settings_;
  std::string path_;
  bool ok_ = false;
  std::string installId_;

  // The ring: the main thread fills at head, the writer empties from tail.
  std::vector<Slot> ring_;
  uint64_t head_ = 0;
  uint64_t tail_ = 0;
  uint64_t written_ = 0;  // records committed to the file
  std::mutex mutex_;
  std::condition_variable wakeWriter_;
  std::condition_variable flushed_;
  std::condition_variable wakeUploader_;
  bool stop_ = false;
  std::atomic<bool> abort_{false};
  std::atomic<bool> consentOpen_{true};
  bool pendingForUpload_ = true;
  // The file would not take the records (locked by another process, say): they stay in the
  // ring and the writer tries again; what is still unwritten at the end is reported.
  bool writeFailing_ = false;
  std::string writeError_;

  // Main-thread view.
  int64_t queued_ = 0;
  int64_t dropped_ = 0;
  int64_t uploaded_ = 0;
  int hook_ = 0;
  std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);

  std::thread writer_;
  std::thread uploader_;
};

}  // namespace analytics

#pragma once
// The durable event queue: one SQLite file in the private storage (WAL mode), records kept in
// the order accepted until a collector has taken them. Each call is one transaction. A queue
// object belongs to one thread; the writer and the uploader each open their own.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace analytics {

struct QueuedRecord {
  int64_t id = 0;
  std::string body;  // one JSON object
};

class EventQueue {
 public:
  /// Opens (creating if needed) the queue file; `ok()` says whether that worked.
  explicit EventQueue(const std::string& path, int busyMs = 5000);
  ~EventQueue();
  EventQueue(const EventQueue&) = delete;
  EventQueue& operator=(const EventQueue&) = delete;

  bool ok() const { return db_ != nullptr; }
  const std::string& error() const { return error_; }
  /// The open failed because the file is no queue at all (not a database, damaged, a folder),
  /// as opposed to being busy or out of reach for now.
  bool damaged() const { return damaged_; }

  /// Moves a damaged queue file (and its journal files) aside as
  /// "<stem>.corrupt-<n><ext>"; returns the new name, or "" when it could not be moved.
  static std::string MoveAside(const std::string& path);

  /// Appends `bodies` in one transaction, then drops the oldest records past `maxRecords`.
  /// Returns how many were dropped, or -1 when the transaction failed (nothing written).
  int64_t Append(std::span<const std::string_view> bodies, int64_t maxRecords);
  /// Up to `limit` records from the oldest, in order.
  std::vector<QueuedRecord> Peek(int limit) { return PeekAfter(0, limit); }
  /// Up to `limit` records with ids above `afterId`, in order.
  std::vector<QueuedRecord> PeekAfter(int64_t afterId, int limit);
  /// Removes records `firstId`..`lastId` (a batch the collector has taken).
  bool Remove(int64_t firstId, int64_t lastId);
  int64_t Count();
  /// This install's id, made on first use and kept in the queue file.
  std::string InstallId();

 private:
  bool Exec(const char* sql);
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  std::string error_;
  bool damaged_ = false;
};

}  // namespace analytics

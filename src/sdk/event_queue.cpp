/*
 * Keeps records in an SQLite table ordered by a growing id, with a small key/value table beside it
 * for the install id. The constructor leaves either a working connection with a prepared insert or
 * a null db_, which the data methods test before doing anything. Append writes at the high end and
 * trims the low end, while PeekAfter and Remove work through batches by id. After an open that
 * reports damage, MoveAside frees the path for a fresh queue.
 */
#include "sdk/event_queue.h"

#include <sqlite3.h>

#include <filesystem>
#include <random>

namespace analytics {

namespace {
// Finalises its statement at the end of the scope, ahead of a COMMIT or close that follows. If
// preparing fails, s stays null and stepping it gives neither SQLITE_ROW nor SQLITE_DONE, so
// callers take their failure path.
struct Statement {
  sqlite3_stmt* s = nullptr;
  Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &s, nullptr); }
  ~Statement() { sqlite3_finalize(s); }
};
}  // namespace

EventQueue::EventQueue(const std::string& path, int busyMs) {
  const auto noteDamage = [&] {
    // Reads the connection's last error, so it must run before sqlite3_close. The mask cuts an
    // extended code to its primary one: 267 & 0xff is 11, SQLITE_CORRUPT.
    const int code = db_ ? sqlite3_errcode(db_) & 0xff : SQLITE_CANTOPEN;
    std::error_code ec;
    damaged_ = code == SQLITE_NOTADB || code == SQLITE_CORRUPT ||
               (code == SQLITE_CANTOPEN && std::filesystem::is_directory(path, ec));
  };
  if (sqlite3_open_v2(path.c_str(), &db_,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                      nullptr) != SQLITE_OK) {
    error_ = db_ ? sqlite3_errmsg(db_) : "cannot open";
    noteDamage();
    sqlite3_close(db_);
    db_ = nullptr;
    return;
  }
  // The writer and the uploader work on the file at once; a short wait beats a failure.
  sqlite3_busy_timeout(db_, busyMs);
  // WAL with NORMAL sync: a committed record survives the process being killed.
  if (!Exec("PRAGMA journal_mode=WAL") || !Exec("PRAGMA synchronous=NORMAL") ||
      !Exec("CREATE TABLE IF NOT EXISTS queue(id INTEGER PRIMARY KEY AUTOINCREMENT, body TEXT NOT "
            "NULL)") ||
      !Exec("CREATE TABLE IF NOT EXISTS meta(key TEXT PRIMARY KEY, value TEXT NOT NULL)") ||
      sqlite3_prepare_v2(db_, "INSERT INTO queue(body) VALUES(?)", -1, &insert_, nullptr) !=
          SQLITE_OK) {
    // Exec has already filled error_ for its own failures; a failed prepare leaves it empty.
    if (error_.empty()) error_ = sqlite3_errmsg(db_);
    noteDamage();
    // sqlite3_close refuses while a statement is open, so insert_ goes first.
    sqlite3_finalize(insert_);
    insert_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
  }
}

std::string EventQueue::MoveAside(const std::string& path) {
  namespace fs = std::filesystem;
  const fs::path p(path);
  const std::string stem = (p.parent_path() / p.stem()).string();
  const std::string ext = p.extension().string();
  std::error_code ec;
  // data/queue.db becomes data/queue.corrupt-1.db, or corrupt-2 if that name is taken, so earlier
  // damaged files are kept.
  for (int n = 1; n < 1000; ++n) {
    std::string aside = stem + ".corrupt-" + std::to_string(n) + ext;
    if (fs::exists(aside, ec)) continue;
    fs::rename(path, aside, ec);
    if (ec) return "";
    // A journal left beside the damaged file belongs with it, not with the new queue.
    for (const char* side : {"-wal", "-shm", "-journal"}) {
      std::error_code sideEc;
      if (fs::exists(path + side, sideEc)) fs::rename(path + side, aside + side, sideEc);
    }
    return aside;
  }
  return "";
}

EventQueue::~EventQueue() {
  sqlite3_finalize(insert_);
  if (db_) sqlite3_close(db_);
}

bool EventQueue::Exec(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error_ = message ? message : sqlite3_errmsg(db_);
  sqlite3_free(message);
  return false;
}

int64_t EventQueue::Append(std::span<const std::string_view> bodies, int64_t maxRecords) {
  if (!db_) return -1;
  // Takes the write lock at once, so waiting for another connection happens here and not halfway
  // through the inserts.
  if (!Exec("BEGIN IMMEDIATE")) return -1;
  for (std::string_view body : bodies) {
    sqlite3_bind_text(insert_, 1, body.data(), static_cast<int>(body.size()), SQLITE_STATIC);
    const int rc = sqlite3_step(insert_);
    // insert_ is reused and must be reset before the next bind. SQLITE_STATIC makes no copy, so
    // the body's memory has to last through the step.
    sqlite3_reset(insert_);
    if (rc != SQLITE_DONE) {
      error_ = sqlite3_errmsg(db_);
      Exec("ROLLBACK");
      return -1;
    }
  }
  int64_t dropped = 0;
  const int64_t count = Count();
  // Count sees the rows just inserted. With maxRecords 1000 and 1003 rows, the 3 lowest ids go; 0
  // or less means no limit.
  if (maxRecords > 0 && count > maxRecords) {
    Statement del(db_, "DELETE FROM queue WHERE id IN (SELECT id FROM queue ORDER BY id LIMIT ?)");
    sqlite3_bind_int64(del.s, 1, count - maxRecords);
    if (sqlite3_step(del.s) == SQLITE_DONE) dropped = sqlite3_changes(db_);
  }
  if (!Exec("COMMIT")) {
    // A COMMIT that fails, for instance on a busy file, can leave the transaction open, and the
    // next BEGIN would then fail.
    Exec("ROLLBACK");
    return -1;
  }
  return dropped;
}

std::vector<QueuedRecord> EventQueue::PeekAfter(int64_t afterId, int limit) {
  std::vector<QueuedRecord> out;
  if (!db_) return out;
  Statement q(db_, "SELECT id, body FROM queue WHERE id > ? ORDER BY id LIMIT ?");
  sqlite3_bind_int64(q.s, 1, afterId);
  sqlite3_bind_int(q.s, 2, limit);
  while (sqlite3_step(q.s) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(q.s, 1));
    out.push_back({sqlite3_column_int64(q.s, 0),
                   text ? std::string(text, sqlite3_column_bytes(q.s, 1)) : ""});
  }
  return out;
}

// Both ends are included. AUTOINCREMENT never reuses an id, so a record appended after the batch
// was read cannot fall in its range. The result is true even when nothing was left to delete.
bool EventQueue::Remove(int64_t firstId, int64_t lastId) {
  if (!db_) return false;
  Statement del(db_, "DELETE FROM queue WHERE id BETWEEN ? AND ?");
  sqlite3_bind_int64(del.s, 1, firstId);
  sqlite3_bind_int64(del.s, 2, lastId);
  return sqlite3_step(del.s) == SQLITE_DONE;
}

int64_t EventQueue::Count() {
  if (!db_) return 0;
  Statement q(db_, "SELECT COUNT(*) FROM queue");
  return sqlite3_step(q.s) == SQLITE_ROW ? sqlite3_column_int64(q.s, 0) : 0;
}

std::string EventQueue::InstallId() {
  if (!db_) return "";
  {
    Statement q(db_, "SELECT value FROM meta WHERE key='install_id'");
    if (sqlite3_step(q.s) == SQLITE_ROW)
      return reinterpret_cast<const char*>(sqlite3_column_text(q.s, 0));
  }
  std::random_device rd;
  static const char* hex = "0123456789abcdef";
  std::string id;
  for (int i = 0; i < 32; ++i) id += hex[rd() % 16];
  Statement put(db_, "INSERT OR IGNORE INTO meta(key, value) VALUES('install_id', ?)");
  sqlite3_bind_text(put.s, 1, id.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_step(put.s);
  return id;
}

}  // namespace analytics

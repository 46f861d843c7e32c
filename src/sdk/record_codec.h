#pragma once
// Reading queue records back for the collector. A record is one JSON object as RecordWriter
// wrote it; one that is not (a damaged file, a row written by something else) is left out of
// the batch, so it can never hold back the records around it.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sdk/event_queue.h"

namespace analytics {

/// Adds `body` with its queue id as the first field ({"id":ID,...}) to `out`. False, and
/// `out` as it was, when `body` is not one JSON object.
bool AppendWithId(std::string& out, int64_t id, std::string_view body);

/// The collector's body for `records`: {"install":..,"events":[...]} in order. Damaged
/// records are left out and counted in `damaged`; `sent` is how many went in.
std::string BatchBody(std::string_view installId, std::span<const QueuedRecord> records,
                      size_t& sent, size_t& damaged);

}  // namespace analytics

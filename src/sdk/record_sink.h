#pragma once
// Puts one record into the run's pipeline: into a ring slot when it fits, else on the heap.
#include <chrono>
#include <string>

#include "sdk/event_pipeline.h"
#include "sdk/record_writer.h"

namespace analytics {

/// `write(RecordWriter&)` fills the record and returns whether it fitted.
template <class Write>
void PutRecord(Write&& write) {
  EventPipeline& pipeline = EventPipeline::Current();
  char* slot = pipeline.BeginRecord();
  if (!slot) return pipeline.CountDrop();
  RecordWriter writer(slot, EventPipeline::kSlotBytes);
  if (write(writer)) return pipeline.CommitRecord(writer.size());
  constexpr size_t kLargest = size_t{64} * 1024;
  std::string large(kLargest, '\0');
  RecordWriter big(large.data(), large.size());
  if (!write(big)) return pipeline.CountDrop();
  large.resize(big.size());
  pipeline.CommitLarge(std::move(large));
}

/// Wall time in milliseconds since 1970, for the collector.
inline double NowMs() {
  using namespace std::chrono;
  return static_cast<double>(
      duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

}  // namespace analytics

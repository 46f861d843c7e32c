// Analytics on the main thread and the upload behind it.
//
//   tugbeat_bench --benchmark_filter='Analytics' --benchmark_repetitions=5
//                 --benchmark_report_aggregates_only
//
// AnalyticsRecordEvent / AnalyticsShowInterstitial: one event recorded on the main thread
// (the raw SDK call, and the ads facade's event through the readiness gate, which also sends
// the attribution event). Goal: at most 5 us median, 0 allocations per event.
// AnalyticsUpload100k: 100,000 events queued by an offline run, then uploaded by the next run
// to a collector on 127.0.0.1. Goal: under 10 s.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "alloc_counter.h"
#include "analytics/analytics_manager.h"
#include "analytics/analytics_sdk_manager.h"
#include "platform/analytics.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"
#include "sdk/analytics_recorder.h"
#include "sdk/analytics_settings.h"
#include "sdk/event_pipeline.h"

namespace {

struct ScratchStorage {
  std::string path;
  ScratchStorage() {
    path = (std::filesystem::temp_directory_path() /
            ("tugbeat-analytics-bench-" + std::to_string(getpid())))
               .string();
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
  }
  ~ScratchStorage() { std::filesystem::remove_all(path); }
};

std::unique_ptr<eng::Runtime> OfflineRun(const std::string& storage,
                                         const std::string& collector = "") {
  eng::RuntimeOptions o;
  o.storageDir = storage;
  auto rt = std::make_unique<eng::Runtime>(o);
  eng::Debug::SetEnabled(false);
  analytics::Settings().collectorUrl = collector;
  // As the executable: the in-memory mirror is for tests.
  analytics::AnalyticsRecorder::Current().SetKeeping(false);
  return rt;
}

// Times `record` per event; every 1000 events the writer is let catch up outside the timing, so
// the ring never fills and each event takes the path of steady play.
template <class Record>
void RecordLoop(benchmark::State& state, Record&& record) {
  auto& pipeline = analytics::EventPipeline::Current();
  for (int i = 0; i < 2000; ++i) record();  // warm-up: SQLite statements, first slots
  pipeline.Flush();
  size_t allocations = 0, events = 0;
  int sinceFlush = 0;
  for (auto _ : state) {
    tugbeat::bench::AllocationScope scope;
    record();
    allocations += scope.Count();
    ++events;
    if (++sinceFlush == 1000) {
      state.PauseTiming();
      pipeline.Flush();
      sinceFlush = 0;
      state.ResumeTiming();
    }
  }
  state.counters["allocs_per_event"] =
      static_cast<double>(allocations) / static_cast<double>(events);
  state.counters["dropped"] = static_cast<double>(pipeline.DroppedCount());
}

void AnalyticsRecordEvent(benchmark::State& state) {
  ScratchStorage storage;
  auto rt = OfflineRun(storage.path);
  const std::string placement = "restart";
  RecordLoop(state, [&] {
    analytics::LogEvent(
        "show_interstitial_ads",
        {{"has_ads", "Yes"}, {"internet_available", "Yes"}, {"placement", placement}});
  });
}
BENCHMARK(AnalyticsRecordEvent)->Iterations(100000);

void AnalyticsShowInterstitial(benchmark::State& state) {
  ScratchStorage storage;
  auto rt = OfflineRun(storage.path);
  auto* sdk = Kestrune::AnalyticsSdkManager::Instance();
  sdk->enableRemoteConfig = false;
  sdk->Initialize();
  rt->Step();
  if (!sdk->IsSdkReady()) state.SkipWithError("analytics service not ready");
  const std::string placement = "restart";
  RecordLoop(state, [&] { Kestrune::AnalyticsManager::LogEventShowInterstitial(true, placement); });
}
BENCHMARK(AnalyticsShowInterstitial)->Iterations(50000);

void AnalyticsUpload100k(benchmark::State& state) {
  constexpr int kEvents = 100000;
  for (auto _ : state) {
    state.PauseTiming();
    ScratchStorage storage;
    {
      auto rt = OfflineRun(storage.path);
      for (int i = 0; i < kEvents; ++i) {
        analytics::LogEvent("level_engage",
                            {{"Level", "Week 1 - Song 2"}, {"Result", "Win"}, {"n", i}});
        if (i % 2000 == 1999) analytics::EventPipeline::Current().Flush();
      }
    }
    httplib::Server server;
    std::atomic<int64_t> received{0};
    server.Post("/collect", [&](const httplib::Request& req, httplib::Response& res) {
      // A collector reads the batch; counting its records is enough here.
      int64_t n = 0;
      for (size_t at = req.body.find("{\"id\":"); at != std::string::npos;
           at = req.body.find("{\"id\":", at + 1))
        ++n;
      received += n;
      res.set_content("{}", "application/json");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread listener([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    state.ResumeTiming();

    const auto start = std::chrono::steady_clock::now();
    auto rt = OfflineRun(storage.path, "http://127.0.0.1:" + std::to_string(port) + "/collect");
    analytics::EventPipeline::Current();  // the run opens its queue and starts sending
    while (received < kEvents &&
           std::chrono::steady_clock::now() - start < std::chrono::seconds(60)) {
      rt->Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    state.counters["seconds"] =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.counters["received"] = static_cast<double>(received.load());

    state.PauseTiming();
    rt.reset();
    server.stop();
    listener.join();
    state.ResumeTiming();
  }
}
BENCHMARK(AnalyticsUpload100k)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

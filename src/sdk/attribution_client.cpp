// The attribution SDK's game-facing calls. Its events go to the same durable queue as the
// analytics events; the conversion data of this build is always "organic".
#include "platform/attribution.h"
#include "platform/engine/log.h"
#include "platform/engine/object.h"
#include "platform/engine/runtime.h"
#include "platform/rx.h"
#include "sdk/analytics_recorder.h"
#include "sdk/record_sink.h"

namespace attribution {

namespace {
// What the SDK was told in this run. The listener is a plain pointer that is not owned here, so it
// must stay alive until its callback has come or another InitSDK() replaces it.
struct AttributionState : eng::RuntimeService {
  bool debug = false;
  std::string host;
  std::string devKey;
  std::string appId;
  ConversionDataListener* listener = nullptr;
  uint64_t listenerGeneration = 0;  // bumped by InitSDK, so a stale callback is dropped
  bool started = false;
};
AttributionState& State() { return eng::Runtime::Current().Service<AttributionState>(); }
}  // namespace

void SetIsDebug(bool debug) { State().debug = debug; }

// Joins the two with a dot only when there is a prefix: "a" and "b" give "a.b", while an empty
// prefix and "b" give just "b".
void SetHost(std::string_view prefix, std::string_view domain) {
  State().host =
      prefix.empty() ? std::string(domain) : std::string(prefix) + "." + std::string(domain);
}

void InitSDK(std::string_view devKey, std::string_view appId, ConversionDataListener* listener) {
  auto& s = State();
  s.devKey = devKey;
  s.appId = appId;
  s.listener = listener;
  // If StartSDK() posted its answer under generation 1, this makes it 2 and the waiting answer is
  // dropped, even when the same listener is passed again.
  ++s.listenerGeneration;
}

void StartSDK() {
  auto& s = State();
  if (s.started) return;
  // Set before the listener is looked at, so a start without one also counts. Later calls return
  // early and post nothing, which is why InitSDK() has to come first for the conversion data to
  // arrive.
  s.started = true;
  if (!s.listener) return;
  const uint64_t generation = s.listenerGeneration;
  eng::rx::MainThreadDispatcher::Post([generation] {
    auto& st = State();
    // Checks the state afresh on delivery, since the listener may have been replaced or set to
    // null after the post.
    if (st.listener && st.listenerGeneration == generation)
      st.listener->onConversionDataSuccess(R"({"status":"organic","is_first_launch":true})");
  });
}

bool IsStarted() { return State().started; }

void SendEvent(std::string_view eventName, const Values& values) {
  // The recorder and the queue are fed separately, so turning the mirror off does not stop the
  // event from being queued.
  analytics::AnalyticsRecorder::Current().RecordAttribution(eventName, values);
  const double at = analytics::NowMs();
  analytics::PutRecord([&](analytics::RecordWriter& w) {
    return w.TextEvent("attribution", "event", eventName, at, values);
  });
}

void LogAdRevenue(const AdRevenueData& data, const Values& additionalParameters) {
  // Starts from a copy of the extra parameters and then writes the four fixed keys, so the revenue
  // data wins when an extra uses the same key.
  Values values = additionalParameters;
  values["monetization_network"] = data.monetizationNetwork;
  values["mediation_network"] = data.mediationNetwork;
  values["currency"] = data.currencyIso4217Code;
  // std::to_string gives a floating-point amount six decimals: 0.0008 is sent as "0.000800", and
  // anything finer is rounded.
  values["revenue"] = std::to_string(data.eventRevenue);
  analytics::AnalyticsRecorder::Current().RecordAttribution("ad_revenue", values);
  const double at = analytics::NowMs();
  analytics::PutRecord([&](analytics::RecordWriter& w) {
    return w.TextEvent("attribution", "ad_revenue", "ad_revenue", at, values);
  });
}

void Log(std::string_view tag, std::string_view message) {
  // Debug is off until SetIsDebug(true), and the text is put together only when it is on.
  if (State().debug)
    eng::Debug::Log("[attribution] " + std::string(tag) + ": " + std::string(message));
}

}  // namespace attribution

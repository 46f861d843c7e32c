/*
 * Configures and starts the attribution SDK, then logs what it reports back. Initialize registers
 * this object as the listener when getConversionData is set, and OnDestroy withdraws it under the
 * same condition. The success callbacks also run their payload through ParsePayload, while the
 * failure callbacks only log.
 */
#include "analytics/attribution_manager.h"

#include <nlohmann/json.hpp>

#include "platform/engine/log.h"

namespace Kestrune {

namespace {
// The payload is read as a map the way the SDK hands it over; nothing keeps it.
void ParsePayload(const std::string& payload) {
  // With exceptions switched off, malformed text gives a discarded value, which is not an object,
  // so the map simply stays empty.
  auto doc = nlohmann::json::parse(payload, nullptr, false);
  std::map<std::string, nlohmann::json> values;
  if (doc.is_object())
    for (auto& [key, value] : doc.items()) values[key] = value;
}
}  // namespace

void AttributionManager::Initialize() {
  eng::Debug::Log("Initialize " + eng::TypeNameOf<AttributionManager>());
  attribution::SetIsDebug(isDebug);
  attribution::SetHost("", hostDomain);
  attribution::InitSDK(devKey, appID, getConversionData ? this : nullptr);
  attribution::StartSDK();
  // Means that the start calls have returned; conversion data may still be on its way.
  initialized = true;
}

void AttributionManager::OnDestroy() {
  // The SDK must not call back into a destroyed listener.
  if (initialized && getConversionData) attribution::InitSDK(devKey, appID, nullptr);
  Singleton<AttributionManager>::OnDestroy();
}

void AttributionManager::onConversionDataSuccess(const std::string& conversionData) {
  attribution::Log("didReceiveConversionData", conversionData);
  ParsePayload(conversionData);
}

void AttributionManager::onConversionDataFail(const std::string& error) {
  attribution::Log("didReceiveConversionDataWithError", error);
}

void AttributionManager::onAppOpenAttribution(const std::string& attributionData) {
  attribution::Log("onAppOpenAttribution", attributionData);
  ParsePayload(attributionData);
}

void AttributionManager::onAppOpenAttributionFailure(const std::string& error) {
  attribution::Log("onAppOpenAttributionFailure", error);
}

}  // namespace Kestrune

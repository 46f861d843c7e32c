#pragma once
// The attribution SDK as the game sees it: start-up with a developer key and app id, events
// with text values, ad-revenue reports, and the conversion-data callbacks. Its events travel
// through the same durable queue as the analytics events (sdk/).
//
// Every call is made on the main thread; listener callbacks come back on the main thread.
#include <map>
#include <string>
#include <string_view>

namespace attribution {

/// Receives the install's conversion data and app-open attribution.
class ConversionDataListener {
 public:
  virtual ~ConversionDataListener() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

using Values = std::map<std::string, std::string>;

/// One impression's revenue.
struct AdRevenueData {
  std::string monetizationNetwork;
  std::string mediationNetwork;
  std::string currencyIso4217Code;
  double eventRevenue = 0;
};

void SetIsDebug(bool debug);
/// The service's host: `prefix` + `domain` (an empty prefix leaves the domain alone).
void SetHost(std::string_view prefix, std::string_view domain);
/// `listener` (may be null) must outlive the run or be cleared with another InitSDK.
void InitSDK(std::string_view devKey, std::string_view appId, ConversionDataListener* listener);
/// Starts the SDK; the listener hears the conversion data a few frames later.
void StartSDK();
bool IsStarted();
/// Sends an in-app event with text values.
void SendEvent(std::string_view eventName, const Values& values);
void LogAdRevenue(const AdRevenueData& data, const Values& additionalParameters);
/// The SDK's own debug log, under a tag.
void Log(std::string_view tag, std::string_view message);

}  // namespace attribution

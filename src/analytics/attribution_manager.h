#pragma once
// Starts the attribution SDK and hears its conversion data.
#include <string>

#include "framework/i_service.h"
#include "framework/singleton.h"
#include "platform/attribution.h"

namespace Kestrune {

class AttributionManager : public Singleton<AttributionManager>,
                           public IService,
                           public attribution::ConversionDataListener {
 public:
  /// Scene settings.
  std::string devKey = "tugbeat-dev-key";
  std::string appID = "com.tugbeat.game";
  bool isDebug = false;
  bool getConversionData = true;
  /// The attribution service's domain (a setting of the build).
  std::string hostDomain = "attribution.tugbeat.invalid";
  /// The SDK has been started; the start-up sequence waits for it.
  bool initialized = false;

  void Initialize() override;
  void OnDestroy() override;

  void onConversionDataSuccess(const std::string& conversionData) override;
  void onConversionDataFail(const std::string& error) override;
  void onAppOpenAttribution(const std::string& attributionData) override;
  void onAppOpenAttributionFailure(const std::string& error) override;
};

}  // namespace Kestrune

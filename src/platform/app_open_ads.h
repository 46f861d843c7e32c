#pragma once
// The app-open advert SDK as the game sees it: initialise, load an advert for a unit id, show
// it and hear what happened to it. Every callback runs on the main thread. The build links a
// stand-in that shows the game's own house adverts (sdk/app_open_standin.cpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace appopen {

/// One loaded advert. Set the handlers before Show.
class AppOpenAd {
 public:
  virtual ~AppOpenAd() = default;
  std::function<void()> onDismissed;
  std::function<void(const std::string& message)> onFailedToPresent;
  std::function<void()> onPresented;
  std::function<void()> onImpressionRecorded;
  std::function<void(const std::string& currency, int64_t valueMicros)> onPaid;
  virtual void Show() = 0;
};

using LoadDone = std::function<void(std::shared_ptr<AppOpenAd> ad, const std::string& error)>;

/// Starts the SDK; `done` runs once it is ready (never, if it never starts).
void Initialize(std::function<void()> done);
/// iOS only: pause the app while it is in the background.
void SetIOSAppPauseOnBackground(bool pause);
/// Foreground (true) and background (false) notifications of the app, until the run ends.
void SubscribeAppState(std::function<void(bool foreground)> changed);
/// Loads an advert for `unitId` in portrait; `done` gets the advert, or null and the reason.
void Load(const std::string& unitId, LoadDone done);

}  // namespace appopen

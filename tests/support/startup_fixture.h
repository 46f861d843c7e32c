#pragma once
// The game as a player launches it: the Preload scene with its SDK steps, then the Main scene.
#include <string>

#include "ads/sdk_auto_initializer.h"
#include "scenes/preload_scene.h"
#include "sdk/house_ads.h"
#include "sdk/sdk_behaviour.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {

class StartupTest : public EngineTest {
 protected:
  StartupTest();
  /// Set before Launch: the first screen's switches and the stand-ins' behaviour.
  Scenes::PreloadSwitches& switches() { return Scenes::NextPreloadSwitches(); }
  sdk::SdkBehaviour& sdk() { return sdk::SdkBehaviour::Current(); }
  /// Loads Preload and runs its first frame.
  void Launch();
  /// The active scene's name.
  std::string Scene() const;
  /// Frames until the Main scene is active (at most `maxSeconds` of real time); true if it is.
  bool RunUntilMain(double maxSeconds = 20);
  /// Frames until a full-screen advert is up (at most `maxSeconds`); true if one is.
  bool RunUntilAdvert(double maxSeconds = 20);
  /// Taps the advert's close button; false when there is none or it is not yet closable.
  bool CloseAdvert();
  /// Taps a UI object by path from a root of the loaded scenes.
  bool Tap(const std::string& path);
  Kestrune::SdkAutoInitializer* init() const;
  std::string lastWhy;
};

}  // namespace tugbeat::test

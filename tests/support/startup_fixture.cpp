/*
 * Walks the app from Preload towards Main one frame at a time and taps its UI by object path. The
 * constructor registers both scenes before Launch loads Preload by name, and the RunUntil methods
 * need Launch to have run.
 */
#include "support/startup_fixture.h"

#include "app/driver.h"
#include "framework/application_start.h"
#include "platform/engine/scene.h"
#include "platform/engine/ui.h"
#include "scenes/main_scene.h"

namespace tugbeat::test {

StartupTest::StartupTest() {
  Kestrune::ApplicationStart::Install();
  Scenes::RegisterMainScene();
  Scenes::RegisterPreloadScene();
}

void StartupTest::Launch() {
  eng::SceneManager::LoadScene("Preload");
  Frames(1);
}

std::string StartupTest::Scene() const {
  auto* scene = eng::SceneManager::GetActiveScene();
  // No active scene gives an empty name, so comparisons with "Main" simply fail.
  return scene ? scene->name() : "";
}

bool StartupTest::RunUntilMain(double maxSeconds) {
  // The limit counts 60 frames a second, so 20 s allows 1200. The scene is checked before each
  // frame, and no frame runs if Main is already active.
  for (int i = 0; i < maxSeconds * 60 && Scene() != "Main"; ++i) Frames(1);
  return Scene() == "Main";
}

bool StartupTest::RunUntilAdvert(double maxSeconds) {
  for (int i = 0; i < maxSeconds * 60 && !sdk::CurrentHouseAd(); ++i) Frames(1);
  return sdk::CurrentHouseAd().has_value();
}

bool StartupTest::Tap(const std::string& path) {
  eng::GameObject* go = app::Driver::Resolve(path);
  if (!go) {
    lastWhy = "no object at " + path;
    return false;
  }
  return eng::ui::Tap(go, &lastWhy);
}

bool StartupTest::CloseAdvert() { return Tap("HouseAd/btnClose"); }

Kestrune::SdkAutoInitializer* StartupTest::init() const {
  return eng::FindObjectOfType<Kestrune::SdkAutoInitializer>();
}

}  // namespace tugbeat::test

#pragma once
#include <functional>
#include <string>

#include "framework/application_start.h"
#include "platform/engine/object.h"
#include "platform/engine/scene.h"
#include "support/engine_fixture.h"

namespace tugbeat::test {

/// A headless run with the framework's start-up hooks installed.
class FrameworkTest : public EngineTest {
 protected:
  FrameworkTest() { Kestrune::ApplicationStart::Install(); }

  /// Registers `build` under `name` and loads it in single mode.
  void LoadScene(
      const std::string& name, std::function<void()> build = [] {}) {
    eng::SceneManager::RegisterScene(name, std::move(build));
    eng::SceneManager::LoadScene(name);
  }
};

}  // namespace tugbeat::test

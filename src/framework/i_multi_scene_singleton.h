#pragma once
#include "platform/engine/routine.h"

namespace Kestrune {

/// A registry instance that survives ServiceFactory::Reset (the registry keeps it and
/// registers it again under its own run-time type).
class IMultiSceneSingleton {
 public:
  virtual ~IMultiSceneSingleton() = default;
  /// A routine to run after a new scene has loaded.
  virtual eng::Routine HandleNewSceneLoaded() = 0;
};

}  // namespace Kestrune

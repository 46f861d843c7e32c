#pragma once

namespace Kestrune {

/// A service started explicitly by whoever owns it (the SDK start-up sequence, for the SDKs).
class IService {
 public:
  virtual ~IService() = default;
  /// Called once, by whoever starts the service.
  virtual void Initialize() = 0;
};

}  // namespace Kestrune

#pragma once
// The tracking-authorisation step of the first screen: asks the platform once and reports
// ready when the answer has come.
#include "framework/i_service.h"
#include "framework/singleton.h"
#include "platform/tracking.h"

namespace Kestrune::ATT {

class AppTrackingTransparency : public Kestrune::Singleton<AppTrackingTransparency>,
                                public Kestrune::IService {
 public:
  /// True once the platform has answered.
  bool initialized = false;
  tracking::Status status = tracking::Status::NotDetermined;

  /// Clears the flag and asks; the answer arrives on the main thread.
  void Initialize() override;
};

}  // namespace Kestrune::ATT

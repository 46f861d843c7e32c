#pragma once

namespace Kestrune {

/// The gameplay controller's start-up check of the analytics SDK's dependencies: it only logs.
class AnalyticsSdkInit {
 public:
  static void Init();
};

}  // namespace Kestrune

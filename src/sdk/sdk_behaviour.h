#pragma once
// How the SDK stand-ins behave in this run: fill rates, load latencies, advert lengths,
// failure rates, consent and tracking answers, SDKs that never start, and scripted network
// loss. Read from the JSON file given with --sdk; without one, defaults that fill about a
// second after a request.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/engine/runtime.h"
#include "platform/tracking.h"

namespace sdk {

/// One advert kind of a stand-in network.
struct AdKind {
  double fill = 1;             // chance that a load fills
  double loadSeconds = 1;      // real seconds from a request to its answer
  double loadFailureRate = 0;  // chance that a load fails with a network error instead
  double showFailureRate = 0;  // chance that a ready advert fails to show
  double length = 5;           // seconds an advert runs; 0 completes it at once
  double closableAfter = 3;    // interstitials: seconds before the close button works
};

struct SdkBehaviour : eng::RuntimeService {
  // The advert mediation network.
  double mediationInitSeconds = 0.5;
  bool mediationNeverInitialises = false;
  AdKind interstitial{1, 1, 0, 0, 5, 3};
  AdKind rewarded{1, 1, 0, 0, 15, 0};
  AdKind banner{1, 1, 0, 0, 0, 0};
  // The app-open network.
  double appOpenInitSeconds = 0.3;
  bool appOpenNeverInitialises = false;
  AdKind appOpen{1, 1, 0, 0, 5, 2};
  // Tracking authorisation: the answer, after `trackingSeconds`; `trackingNeverAnswers`
  // stands for a prompt that never comes back.
  tracking::Status trackingAnswer = tracking::Status::Authorized;
  double trackingSeconds = 0;
  bool trackingNeverAnswers = false;
  /// Periods of real time, [from, to) seconds, without network (headless).
  std::vector<std::pair<double, double>> offline;

  // Switches of the first screen's start-up (the scene's values unless the file sets them).
  std::optional<bool> tracking, appOpenAds, ads, analytics, consentFlow, debugLog;

  /// The current run's behaviour.
  static SdkBehaviour& Current();
  /// False during a scripted offline period at `realTime`.
  bool OnlineAt(double realTime) const;
};

/// Parses a settings text into `out` (keys absent keep their defaults). On a fault returns
/// false and names it in `error` ("mediation.fill.rewarded: expected a number from 0 to 1").
bool ParseSdkBehaviour(std::string_view text, SdkBehaviour& out, std::string& error);
/// Reads a file; the error names the file.
bool ReadSdkBehaviour(const std::string& path, SdkBehaviour& out, std::string& error);

}  // namespace sdk

#pragma once
// How the analytics, remote-configuration and attribution clients of this run behave. The
// executable fills it from its flags and settings file; tests set what they exercise.
#include <cstdint>
#include <string>

#include "platform/analytics.h"

namespace analytics {

struct ClientSettings {
  /// Where batches of queued events are POSTed; empty keeps them on the device.
  std::string collectorUrl;
  /// The remote-configuration document (file:// or http://); empty: no fetch possible.
  std::string configUrl;
  /// When set, nothing leaves the device until "ACCEPT_CONSENT" holds an answer.
  bool holdUntilConsent = false;
  /// Queue file in the private storage; at most this many records are kept.
  std::string queueFile = "analytics-queue.db";
  int64_t maxQueued = 200000;
  /// How long a queue operation waits for a lock another connection holds.
  int queueBusyMs = 5000;
  int batchSize = 500;
  long connectTimeoutMs = 3000;
  long requestTimeoutMs = 10000;
  long configTimeoutMs = 5000;
  /// Retry delays: base * 2^failures, jittered, at most the cap.
  long backoffBaseMs = 500;
  long backoffCapMs = 60000;
  /// Last good remote document, written atomically in the private storage.
  std::string configCacheFile = "remote-config.json";
  /// What the dependency check reports (a test can make the SDK unavailable).
  DependencyStatus dependencyStatus = DependencyStatus::Available;
};

/// The current run's settings. Change them before the first analytics call of the run.
ClientSettings& Settings();

}  // namespace analytics

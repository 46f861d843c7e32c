#pragma once
#include <functional>
#include <string>

namespace eng {

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

/// The running application: storage, frame-rate target, network state, quitting.
class Application {
 public:
  /// The private storage directory (the `--storage` setting).
  static std::string persistentDataPath();
  static bool isPlaying();
  static int targetFrameRate();
  static void setTargetFrameRate(int fps);
  static NetworkReachability internetReachability();
  /// Asks the host to leave at the end of the frame; quit notifications run first.
  static void Quit();
  static bool isQuitting();
  /// Called once when the application starts quitting (before components' OnApplicationQuit).
  static int AddQuittingHandler(std::function<void()> handler);
  static void RemoveQuittingHandler(int id);
};

/// The device screen.
class Screen {
 public:
  static constexpr int NeverSleep = -1;
  static int width();
  static int height();
  static int sleepTimeout();
  static void setSleepTimeout(int value);
};

}  // namespace eng

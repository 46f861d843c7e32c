#pragma once
// The messages the game sends through the router.
#include <cstdint>

namespace Kestrune {

struct GameMessages {
  enum class AppOpenAdState : int32_t { NONE = 0, OPENING = 1, CLOSED = 2, TIME_OUT = 3 };
  enum class RemoteConfigAction : int32_t { None = 0, Initialized = 1, UpdateRemoteConfig = 2 };

  /// An app-open advert changed state (closed, in this game).
  struct AppOpenAdMessage {
    GameMessages::AppOpenAdState AppOpenAdState = GameMessages::AppOpenAdState::NONE;
  };
  /// Something happened in the analytics and remote-configuration SDK.
  struct RemoteConfigMessage {
    GameMessages::RemoteConfigAction RemoteConfigMessageAction =
        GameMessages::RemoteConfigAction::None;
  };
  /// The no-network notice was shown (false) or hidden (true).
  struct InternetMessage {
    InternetMessage() : isConnected(true) {}
    bool isConnected;
  };
};

}  // namespace Kestrune

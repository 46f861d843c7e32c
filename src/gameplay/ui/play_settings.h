#pragma once
// The player's feel settings, kept in the preferences: the timing offset and the keys of
// the four lanes. Read by the battle, changed from the options screens.
#include <string>
#include <vector>

#include "platform/engine/input.h"

namespace Core {

class PlaySettings {
 public:
  static constexpr const char* OffsetKey = "AUDIO_OFFSET_MS";
  /// Preference key of a lane's keys: this + the lane number, names joined by commas.
  static constexpr const char* LaneKeysPrefix = "LANE_KEYS_";
  static constexpr int kMaxOffsetMs = 300;
  /// Used when the audio backend cannot tell its output delay.
  static constexpr double kDefaultOutputDelay = 0.1;

  /// The player's own offset in milliseconds (positive: arrows arrive later).
  static int OffsetMs();
  /// Kept within +-kMaxOffsetMs; stored at once.
  static void SetOffsetMs(int ms);
  /// Seconds from a note's time to its arrow reaching the target: the audio output delay
  /// (or kDefaultOutputDelay when unknown) plus the player's offset.
  static double ArrivalDelay();

  /// The lane's keys, the rebindable one first.
  static std::vector<eng::KeyCode> LaneKeys(int lane);
  /// The lane `key` is bound to, or -1.
  static int LaneOf(eng::KeyCode key);
  /// Makes `key` the lane's first key. Refused (false, with the reason) for Escape and for
  /// a key that another lane already has.
  static bool Bind(int lane, eng::KeyCode key, std::string* why = nullptr);
  /// Back to the default keys.
  static void ResetKeys();
  /// "A / Left / PadWest": the lane's keys for a caption.
  static std::string LaneKeysText(int lane);
};

}  // namespace Core

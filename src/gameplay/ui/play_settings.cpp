/*
 * Reads and writes the timing offset and the lane keys straight through the engine's preferences.
 * No copy is kept here, so a change is seen by the next read. Lane keys are stored as a
 * comma-joined list of names, which LaneKeys parses again on each call, and LaneOf, Bind and
 * LaneKeysText all build on LaneKeys.
 */
#include "gameplay/ui/play_settings.h"

#include <algorithm>

#include "platform/engine/audio.h"
#include "platform/engine/prefs.h"

namespace Core {

namespace {

using K = eng::KeyCode;
constexpr int kLaneCount = 4;

// A S W D stay the lanes' first keys; the arrow keys and F J K follow. D cannot also be the
// left lane of D F J K: a key belongs to one lane, so that player rebinds it in Options.
const std::vector<K>& DefaultLaneKeys(int lane) {
  static const std::vector<K> keys[kLaneCount] = {{K::A, K::Left, K::PadLeft, K::PadWest},
                                                  {K::S, K::Down, K::F, K::PadDown, K::PadSouth},
                                                  {K::W, K::Up, K::J, K::PadUp, K::PadNorth},
                                                  {K::D, K::Right, K::K, K::PadRight, K::PadEast}};
  // Not range-checked: callers must pass a lane from 0 to 3, as LaneKeys does after its own test.
  return keys[lane];
}

std::string LaneKeysPref(int lane) { return PlaySettings::LaneKeysPrefix + std::to_string(lane); }

// Unknown names, the reserved Escape and BackQuote, and repeats are dropped, so "A,Left,A" gives A
// and Left. The order is kept, because the first key is the one Bind replaces.
std::vector<K> ParseKeyList(const std::string& text) {
  std::vector<K> out;
  size_t start = 0;
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    if (auto key = eng::KeyFromName(std::string_view(text).substr(start, comma - start)))
      if (*key != K::Escape && *key != K::BackQuote &&
          std::find(out.begin(), out.end(), *key) == out.end())
        out.push_back(*key);
    // For the last piece `comma` is the text's size, so this moves `start` past it and ends the
    // loop.
    start = comma + 1;
  }
  return out;
}

void StoreLaneKeys(int lane, const std::vector<K>& keys) {
  std::string text;
  for (K k : keys) {
    if (!text.empty()) text += ',';
    text += eng::KeyName(k);
  }
  eng::PlayerPrefs::SetString(LaneKeysPref(lane), text);
  eng::PlayerPrefs::Save();
}

}  // namespace

int PlaySettings::OffsetMs() {
  // Clamped on reading too, as the stored number may have been changed outside SetOffsetMs.
  return std::clamp(eng::PlayerPrefs::GetInt(OffsetKey, 0), -kMaxOffsetMs, kMaxOffsetMs);
}

void PlaySettings::SetOffsetMs(int ms) {
  eng::PlayerPrefs::SetInt(OffsetKey, std::clamp(ms, -kMaxOffsetMs, kMaxOffsetMs));
  eng::PlayerPrefs::Save();
}

double PlaySettings::ArrivalDelay() {
  // With an unknown output delay and an offset of -50 ms this gives 0.1 - 0.05 = 0.05 s. Dividing
  // by 1000.0 keeps the fraction that integer division would lose.
  return eng::AudioOutputDelay().value_or(kDefaultOutputDelay) + OffsetMs() / 1000.0;
}

std::vector<eng::KeyCode> PlaySettings::LaneKeys(int lane) {
  if (lane < 0 || lane >= kLaneCount) return {};
  const std::string pref = LaneKeysPref(lane);
  if (!eng::PlayerPrefs::HasKey(pref)) return DefaultLaneKeys(lane);
  // A hand-edited or damaged entry falls back rather than leaving the lane without keys.
  std::vector<K> keys = ParseKeyList(eng::PlayerPrefs::GetString(pref));
  return keys.empty() ? DefaultLaneKeys(lane) : keys;
}

int PlaySettings::LaneOf(eng::KeyCode key) {
  // If stored entries give one key to two lanes, the lower lane number wins.
  for (int lane = 0; lane < kLaneCount; ++lane) {
    const auto keys = LaneKeys(lane);
    if (std::find(keys.begin(), keys.end(), key) != keys.end()) return lane;
  }
  return -1;
}

bool PlaySettings::Bind(int lane, eng::KeyCode key, std::string* why) {
  auto refuse = [why](std::string reason) {
    if (why) *why = std::move(reason);
    return false;
  };
  if (lane < 0 || lane >= kLaneCount) return refuse("no such lane");
  if (key == K::None || key == K::Escape) return refuse("Escape cannot be bound");
  if (key == K::BackQuote) return refuse("BackQuote is the retry key");
  const int owner = LaneOf(key);
  static const char* kLaneNames[kLaneCount] = {"left", "down", "up", "right"};
  if (owner >= 0 && owner != lane)
    return refuse(std::string(eng::KeyName(key)) + " is taken by the " + kLaneNames[owner] +
                  " lane");
  std::vector<K> keys = LaneKeys(lane);
  // front() needs a key to be there: for a valid lane LaneKeys falls back to the defaults rather
  // than return an empty list.
  if (keys.front() == key) return true;
  // The first key is the lane's own: the new one takes its place.
  std::erase(keys, key);
  // Binding Left to lane 0 turns A, Left, PadLeft, PadWest into Left, PadLeft, PadWest. The early
  // return above ensures that the erase did not remove the old first key, so there is still a
  // front to overwrite.
  keys.front() = key;
  StoreLaneKeys(lane, keys);
  return true;
}

void PlaySettings::ResetKeys() {
  // Deleting the entries, not writing the defaults into them, lets LaneKeys fall through to its
  // built-in lists.
  for (int lane = 0; lane < kLaneCount; ++lane) eng::PlayerPrefs::DeleteKey(LaneKeysPref(lane));
  eng::PlayerPrefs::Save();
}

std::string PlaySettings::LaneKeysText(int lane) {
  std::string text;
  for (K k : LaneKeys(lane)) {
    if (!text.empty()) text += " / ";
    text += eng::KeyName(k);
  }
  return text;
}

}  // namespace Core

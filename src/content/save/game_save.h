#pragma once
// All player progress in one record, stored as "game-save.json" in the private storage.
// One shared instance lives for the whole run; screens change it in place.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/save/local_moment.h"

namespace Core {

struct SongSave {
  int32_t indexSong = 0;  // position within its week
  bool isBought = false;
  int32_t score = 0;  // of the most recent win
  bool operator==(const SongSave&) const = default;
};

struct WeekSave {
  std::vector<SongSave> songSaves;
  bool operator==(const WeekSave&) const = default;
};

struct ModeSave {
  std::vector<WeekSave> weekSaves;
  bool isDownloadBundle = false;  // the whole-mode bundle is on the device
  bool operator==(const ModeSave&) const = default;
};

struct HotNewSong {
  int32_t indexMode = 0;
  int32_t indexWeek = 0;
  int32_t indexSong = 0;
  bool operator==(const HotNewSong&) const = default;
};

struct SongProperty {
  int32_t IndexSong = 0;
  std::string NameSong;
  bool IsUnlocked = false;
  int32_t Price = 0;

  SongProperty() = default;
  SongProperty(int32_t indexSong, std::string nameSong, bool isUnlocked, int32_t price)
      : IndexSong(indexSong), NameSong(std::move(nameSong)), IsUnlocked(isUnlocked), Price(price) {}
  bool operator==(const SongProperty&) const = default;
};

class GameSave {
 public:
  /// Preference counting how often a save record was initialised on this device.
  static constexpr std::string_view kFirstOpenKey = "FirstOpen";
  /// Two hours: the first lucky-draw spin is free at once.
  static constexpr double kLuckyDrawHeadStart = 7200.0;

  // Field order is the key order of the file.
  bool isFirstOpen = false;
  bool OptionUpsroll = false;
  bool VibrateOn = false;
  bool ShowRating = true;
  bool ShowRatingNewHot = true;
  double CountdownLuckyDraw = 0;  // seconds since 0001-01-01 local time
  int32_t CurrentDayLogin = 0;
  int32_t CurrentDayOfWeekLogin = 0;
  std::vector<SongProperty> SongProperties;
  int32_t Coin = 0;
  std::string FirstVersion;
  int32_t CurrentIndexBoy = 0;
  int32_t CurrentIndexGirl = 0;
  std::vector<int32_t> GirlFriendSkinBoughts;
  std::vector<int32_t> BoyFriendSkinBoughts;
  std::vector<ModeSave> ModeSaves;
  int32_t CurrentDay = 0;
  std::vector<HotNewSong> NewHotListSongs;

  /// Completes the record against the catalogue: a `firstRun` record (one that did not come
  /// from a readable file) gets the starting progress; every run drops empty mode records and
  /// adds records for modes, weeks and songs the catalogue has and the record lacks (locked,
  /// score 0). Counts up "FirstOpen", which no longer decides anything: a readable file is
  /// the player's progress even when the preferences were cleared.
  void Init(const std::string& version, const LocalMoment& now, bool firstRun);

  /// The file text: keys in field order, two-space indentation, no byte-order mark.
  std::string ToJson() const;
  /// ToJson into `out`, replacing its contents; once `out` has grown to the record's size, a
  /// rewrite of valid UTF-8 text allocates nothing.
  void WriteJson(std::string& out) const;
  /// Keys by name; a missing key keeps the new-record default, unknown keys are ignored.
  /// Throws std::exception with a message naming the fault.
  static GameSave FromJson(std::string_view text);

  bool operator==(const GameSave&) const = default;
};

}  // namespace Core

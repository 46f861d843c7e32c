#include <algorithm>

#include "content/catalogue/config_gameplay.h"
#include "content/save/game_save.h"
#include "platform/engine/prefs.h"

namespace Core {

namespace {

/// Adds the weeks and songs catalogue mode `m` has beyond what `mode` holds, locked and
/// unscored; records the catalogue no longer has are kept.
void GrowMode(ModeSave& mode, int m) {
  const int weeks = ConfigGameplay::GetWeekLength(m);
  if (static_cast<int>(mode.weekSaves.size()) < weeks) mode.weekSaves.resize(weeks);
  for (int w = 0; w < weeks; ++w) {
    auto& songs = mode.weekSaves[w].songSaves;
    for (int s = static_cast<int>(songs.size()); s < ConfigGameplay::GetSongLength(m, w); ++s)
      songs.push_back(SongSave{s, false, 0});
  }
}

}  // namespace

void GameSave::Init(const std::string& version, const LocalMoment& now, bool firstRun) {
  if (FirstVersion.empty()) FirstVersion = version;
  const int opened = eng::PlayerPrefs::GetInt(kFirstOpenKey, 0);
  const int modes = ConfigGameplay::GetModeLength();

  if (firstRun) {
    ModeSaves.clear();
    for (int m = 0; m < modes; ++m) {
      ModeSave mode;
      mode.isDownloadBundle = (m == 0);
      for (int w = 0; w < ConfigGameplay::GetWeekLength(m); ++w) {
        WeekSave week;
        for (int s = 0; s < ConfigGameplay::GetSongLength(m, w); ++s)
          week.songSaves.push_back(SongSave{s, m == 0 && (w == 0 || w == 1), 0});
        mode.weekSaves.push_back(std::move(week));
      }
      ModeSaves.push_back(std::move(mode));
    }
    CountdownLuckyDraw = now.secondsSince0001 - kLuckyDrawHeadStart;
    OptionUpsroll = false;
    VibrateOn = true;
    ShowRating = true;
    ShowRatingNewHot = true;
    CurrentDay = now.dayOfYear - 1;
    CurrentDayLogin = 0;
    CurrentDayOfWeekLogin = now.dayOfYear;
    Coin = 0;
    BoyFriendSkinBoughts.push_back(0);
    GirlFriendSkinBoughts.push_back(0);
    isFirstOpen = true;
  }

  std::erase_if(ModeSaves, [](const ModeSave& m) { return m.weekSaves.empty(); });

  for (int m = static_cast<int>(ModeSaves.size()); m < modes; ++m) {
    ModeSave mode;
    GrowMode(mode, m);
    ModeSaves.push_back(std::move(mode));
  }
  for (int m = 0; m < modes; ++m) GrowMode(ModeSaves[m], m);

  eng::PlayerPrefs::SetInt(kFirstOpenKey, opened + 1);
  // Written now, so a run that ends without a clean quit still counts its open.
  eng::PlayerPrefs::Save();
}

}  // namespace Core

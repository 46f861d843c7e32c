#pragma once
// The song-selection screen and its hot-new-song popup, as the Main scene holds them.
#include "menus/select_week/ui_noty_new_song.h"
#include "menus/select_week/ui_select_week.h"
#include "platform/engine/object.h"
#include "ui_manager/ui_manager.h"

namespace Scenes {

/// Builds the song-selection panels under `canvas` and adds them to `screens->lsUI`.
void AddSelectWeekPanels(eng::GameObject* canvas, Core::UIManager* screens);

/// The song list with its 20 cards, mode tabs, hot tab and menu buttons.
Core::UISelectWeek* BuildUISelectWeekPanel(eng::GameObject* canvas);
/// The popup featuring one song, owned by `parent`.
Core::UiNotyNewSong* BuildUINotyNewSongPanel(eng::GameObject* canvas, Core::UISelectWeek* parent);

/// The featured song of the popup.
struct FeaturedSong {
  static constexpr int kMode = 1, kWeek = 0, kSong = 0;
};

}  // namespace Scenes

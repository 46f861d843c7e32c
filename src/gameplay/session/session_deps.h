#pragma once
// What the session controller needs from the other subsystems, in one place.
#include "content/catalogue/config_gameplay.h"
#include "content/catalogue/config_mod.h"
#include "content/catalogue/config_skin.h"
#include "content/save/game_save.h"
#include "content/save/save_manager.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/chart/chart_records.h"
#include "gameplay/chart/note_timeline.h"
#include "menus/ui_manager/ui_manager.h"

#pragma once
// What the result, pause and option screens reach besides the battle link: the save record, sounds
// and interstitials.
#include <functional>
#include <string>

#include "content/save/game_save.h"
#include "gameplay/audio/sound_index.h"

namespace Core::screens {

/// The session's shared save record; null before it is loaded.
GameSave* Save();
/// Plays `index` once (not looping).
void Play(SoundIndex index);
/// Pauses a playing effect.
void Pause(SoundIndex index);
/// An interstitial with `autoDisableLoading` set; `closed` runs when it has closed, or at once
/// when none can show. Without the ads facade `closed` runs at once.
void Interstitial(std::function<void()> closed, const std::string& placement);
/// Writes the save now, after coins were credited (see SaveManager::SaveProgress).
void SaveProgress();

}  // namespace Core::screens

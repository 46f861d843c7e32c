#pragma once
// What the meta-game screens (skins, lucky draw, reward, daily login) share: the save record,
// the click sound and the interstitial on closing.
#include "content/save/game_save.h"

namespace Core::meta {

/// The session's shared save record; null before the session controller has loaded it.
GameSave* Save();
/// Writes the save file now. A failed write is logged and does not stop the screen: the
/// change stays in the record and the next autosave tries again.
void WriteSave();
/// Plays the button click once.
void PlayClick();
/// The interstitial a meta screen asks for when it closes (only once `isFirstOpen` is set).
void CloseInterstitial();

}  // namespace Core::meta

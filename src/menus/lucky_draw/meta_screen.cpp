/*
 * Small helpers that forward to the session's shared objects, so a menu screen needs no knowledge
 * of the save manager, the sounds or the adverts.
 */
#include "menus/lucky_draw/meta_screen.h"

#include <exception>
#include <string>

#include "ads/advertisements.h"
#include "content/save/save_manager.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"
#include "platform/engine/log.h"

namespace Core::meta {

GameSave* Save() { return MenuLink::Get().Save(); }

void WriteSave() { SaveManager::Instance()->SaveProgress(); }

void PlayClick() { SoundManager::Instance()->PlaySoundFX(SoundIndex::Click, false); }

void CloseInterstitial() {
  GameSave* save = Save();
  // No save record counts as not yet opened: no advert is requested.
  if (!save || !save->isFirstOpen) return;
  if (auto* ads = Kestrune::Ads::Advertisements::Instance())
    ads->ShowInterstitial(nullptr, "", true);
}

}  // namespace Core::meta

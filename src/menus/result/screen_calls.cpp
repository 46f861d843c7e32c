/*
 * Thin forwarding functions to the session, sound, advert and save singletons, each looked up anew
 * on every call.
 */
#include "menus/result/screen_calls.h"

#include "ads/advertisements.h"
#include "content/save/save_manager.h"
#include "gameplay/audio/sound_manager.h"
#include "gameplay/link/battle_link.h"

namespace Core::screens {

GameSave* Save() { return MenuLink::Get().Save(); }

void Play(SoundIndex index) { SoundManager::Instance()->PlaySoundFX(index, false); }

void Pause(SoundIndex index) { SoundManager::Instance()->PauseSoundFX(index); }

void Interstitial(std::function<void()> closed, const std::string& placement) {
  // An empty `closed` is skipped here because calling an empty std::function throws.
  if (auto* ads = Kestrune::Ads::Advertisements::Instance()) {
    ads->ShowInterstitial(std::move(closed), placement, true);
  } else if (closed) {
    closed();
  }
}

void SaveProgress() { SaveManager::Instance()->SaveProgress(); }

}  // namespace Core::screens

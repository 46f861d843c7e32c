/*
 * Hands the screens, the stage content and the skins' animator controllers to eng::PrepareToDraw,
 * passing over whatever does not exist yet, so the session can call it while a song is still
 * loading and again once the stage has been set up.
 */
#include "gameplay/session/battle_pictures.h"

#include "content/catalogue/config_skin.h"
#include "gameplay/session/game_manager.h"
#include "platform/engine/animator.h"
#include "platform/engine/render.h"
#include "ui_manager/ui_manager.h"

namespace Core {

void PrepareBattlePictures(const GameManager& gm) {
  if (UIManager* ui = UIManager::Instance()) {
    for (UIIndex screen : {UIIndex::UIGameplay, UIIndex::UIWin, UIIndex::UILose})
      if (BaseUI* panel = ui->FindUI(screen)) eng::PrepareToDraw(panel->gameObject());
  }
  if (gm.Scene().goGameplayContent) eng::PrepareToDraw(*gm.Scene().goGameplayContent);
  const GameSave* save = gm.Save();
  // Without a save there are no skin indexes to look up, so the poses are left out.
  if (!save) return;
  // The skins' poses: every one of them shows at some point of the song.
  for (const ConfigSkinData* skin : {&ConfigSkin::GetConfigSkinDataBoy(save->CurrentIndexBoy),
                                     &ConfigSkin::GetConfigSkinDataGirl(save->CurrentIndexGirl)})
    if (auto controller = eng::LoadAnimatorController(skin->skinAnimatorName))
      eng::PrepareToDraw(*controller);
}

}  // namespace Core

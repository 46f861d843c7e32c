#pragma once
// The game scene's back key (Escape on the desktop). Dialogs on the back stack close first;
// then the top popup closes as its own close button would, a battle opens the pause screen,
// the pause screen resumes, and the song list does nothing. Losing the window's focus or
// going to the background during a battle pauses it.
#include "framework/base_scene.h"

namespace Core {

class GameBaseScene : public Kestrune::BaseScene {
 public:
  void OnBaseBack() override;
  void OnApplicationPause(bool paused) override;
};

}  // namespace Core

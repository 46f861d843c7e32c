#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/animator.h"
#include "platform/engine/object.h"
#include "platform/engine/routine.h"
#include "platform/engine/ui.h"

namespace Kestrune {

/// On a panel or popup: while visible the panel is on the back stack; it plays its "Show" and
/// "Hide" clips and closes from its close button or the back key.
class BackObj : public eng::Component {
 public:
  eng::Handle<eng::Button> closeBtn;
  /// Taken from the same object when the panel is created.
  eng::Handle<eng::Animation> animPopUp;
  std::shared_ptr<const eng::PropertyClip> popUpShow;
  std::shared_ptr<const eng::PropertyClip> popUpHide;
  /// Names of the clips actually registered.
  std::vector<std::string> nameClips;
  bool allowBack = true;
  /// Real seconds between the start of the hide clip and deactivation.
  float timeAnimClose = 0;
  /// Run each time the panel starts closing.
  std::function<void()> actionDoOff;
  /// One-shot: run on the next show or hide, then cleared.
  std::function<void()> delegateOnThisPopUpShow;
  std::function<void()> delegateOnThisPopUpHide;
  /// While true the close operations do nothing; cleared whenever the panel is enabled.
  bool isDoOffed = false;

  /// Closes with the hide clip (also the close button's listener). Pops the top of the back
  /// stack, whichever panel that is. Does nothing on an inactive panel.
  void DoOff();
  /// Pops the top of the back stack and deactivates the panel at once.
  void DoOffNotDelay();
  /// Activates the panel, which puts it on the back stack.
  void ShowStack();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  eng::Routine DoOffRoutine();
  bool HasClip(const std::string& name) const;
  int closeListener_ = 0;
};

}  // namespace Kestrune

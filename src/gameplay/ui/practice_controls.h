#pragma once
// The battle's practice controls: holding the retry key (the backquote key) for 300 ms starts
// the song again, with a ring filling meanwhile; a prompt offers to skip a long intro (tap it
// or press Space); a "REPLAY" label shows while a replay plays itself.
#include "platform/engine/input.h"
#include "platform/engine/object.h"

namespace eng {
class Image;
class Text;
}  // namespace eng

namespace Core {

class PracticeControls : public eng::Component {
 public:
  static constexpr float kHoldSeconds = 0.3f;
  static constexpr eng::KeyCode kRetryKey = eng::KeyCode::BackQuote;
  static constexpr eng::KeyCode kSkipKey = eng::KeyCode::Space;

  // Scene content.
  eng::Handle<eng::Image> imgRetryRing;  // a radial fill, hidden while not held
  eng::Handle<eng::GameObject> goSkip;   // the skip prompt (a button calling OnSkipClick)
  eng::Handle<eng::GameObject> goReplay;
  eng::Handle<eng::GameObject> goLoop;  // the loop's line and its stop button
  eng::Handle<eng::Text> txtLoop;       // "LOOP  pass 3  last 96.50%"

  void Update() override;
  void OnDisable() override;
  void OnSkipClick();
  void OnStopLoopClick();
  /// Real seconds the retry key has been held (0 when up).
  float HeldFor() const { return held_; }

 private:
  void ShowRing(float fill);
  float held_ = 0;
  bool fired_ = false;  // one retry per hold
  int shownPasses_ = -1;
};

}  // namespace Core

#pragma once
// The click every button plays first. The music player sits above the screen manager, so the
// session installs the sound for the run; without one a click is silent.

namespace Core {

class ClickSound {
 public:
  virtual ~ClickSound() = default;
  virtual void PlayClick() = 0;

  /// Plays the installed click, if any.
  static void Play();
  /// Installs `sound` for the current run (null removes it). Not owned.
  static void Set(ClickSound* sound);
};

}  // namespace Core

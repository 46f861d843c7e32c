#pragma once
// What an arrow needs from the battle it flies in, behind one seam the session installs for
// the run: arrows sit below the session and never include it.
namespace eng {
class Transform;
}

namespace Core {

class Arrow;

class ArrowHost {
 public:
  virtual ~ArrowHost() = default;
  /// The battle's clock: the music position while the song runs, then game time on from it.
  virtual float Clock() const = 0;
  virtual bool UpScroll() const = 0;
  virtual bool AutoPlay() const = 0;
  /// Screen height over width.
  virtual float ScreenShape() const = 0;
  /// Hits vibrate (the song list's vibration switch).
  virtual bool Vibrates() const = 0;
  /// The lane's target, or null.
  virtual const eng::Transform* Target(int lane) const = 0;
  /// The player's pose (character_pose.h) held for `timeLoop` seconds of hold.
  virtual void PlayerPose(float index, float timeLoop) = 0;
  /// The screen's side of a hit on `lane`: the flash and the hit text.
  virtual void ShowHit(int lane) = 0;
  /// Autoplay presses and lets go of a lane as a player would.
  virtual void AutoPress(int lane) = 0;
  virtual void AutoRelease(int lane) = 0;
  /// The arrow went back to the pool: the judge is done with it.
  virtual void OnArrowGone(Arrow& arrow) = 0;

  /// The host of this run. Misuse (no battle) is reported once and answered by an inert host.
  static ArrowHost& Get();
  /// Installs `host` for the current run (null removes it). Not owned.
  static void Set(ArrowHost* host);
  /// The installed host, or null (no report).
  static ArrowHost* Installed();
};

}  // namespace Core

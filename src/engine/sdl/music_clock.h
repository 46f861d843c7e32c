#pragma once
// The music position the game reads on the desktop: it follows the audio device's playback
// position (what the player hears), interpolated between device updates. It never runs
// backwards and never jumps while playing: small errors are corrected with a 50 ms half-life,
// and only an error past 33 ms (a seek, a device hiccup) snaps. A loop's wrap moves it by the
// loop's length.
namespace eng::sdl {

class MusicClock {
 public:
  static constexpr double kHalfLife = 0.050;
  static constexpr double kSnapThreshold = 0.033;

  /// Jumps to `position` (play, seek, stop).
  void Reset(double position);
  /// Advances by `dt` seconds of wall time towards `devicePosition`; returns the new position.
  /// With a `loopLength`, positions wrap at it and the device's wrap is followed, not snapped.
  double Advance(double dt, double devicePosition, double loopLength = 0);
  double position() const { return position_; }
  int snaps() const { return snaps_; }
  /// The last error against the device before correction, in seconds.
  double lastError() const { return lastError_; }

 private:
  double position_ = 0;
  double lastError_ = 0;
  int snaps_ = 0;
};

}  // namespace eng::sdl

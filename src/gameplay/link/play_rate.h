#pragma once
// The rate the next battle plays at, chosen on the song card (0.5x to 2.0x in 0.05 steps) and
// read by the session when the battle is set up. Per run, so every test starts at 1.0x.
namespace Core {

struct PlayRate {
  static constexpr int kMin = 50, kMax = 200, kStep = 5;
  /// Hundredths: 100 is 1.0x.
  int percent = 100;
  /// Time-stretch rather than resample, where the build can (eng::CanKeepPitch()).
  bool keepPitch = false;

  double Factor() const { return percent / 100.0; }
  /// `percent` moved by `steps` of 0.05x, kept within 0.5x to 2.0x.
  static int Stepped(int percent, int steps);
  /// The choice for the next battle.
  static PlayRate& Chosen();
};

}  // namespace Core

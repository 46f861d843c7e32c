#pragma once
// Packaged content that arrives after the game has started. The web page downloads what the
// game needs up to the song list before it starts, and the stages (the opponents, the
// backgrounds, the packaged songs' music) once the first screen shows; a battle waits for
// them. Everywhere else every packaged file is there from the start.
#include <functional>

namespace eng {

class LateContent {
 public:
  enum class State { In, Coming, Failed };
  /// How a tree brings the content; each call is optional.
  struct Source {
    std::function<State()> state;
    /// The share of the download done, 0..1.
    std::function<float()> progress;
    /// Starts the download again after it failed.
    std::function<void()> retry;
  };

  /// Process-wide; an empty source (the default) has everything in.
  static void Install(Source source);
  static State Now();
  static float Progress();
  static void Retry();
};

}  // namespace eng

#pragma once
// What the player is told about their progress: a save that cannot be written, a damaged file
// kept aside. Each cause is told once (and logged) until it clears; the game goes on. The
// screen layer installs how a notice shows; until it does, notices wait for it.
#include <functional>
#include <string>
#include <vector>

namespace Kestrune {

class PlayerNotice {
 public:
  using Shower = std::function<void(const std::string& text)>;

  /// Tells `text` unless `cause` was told already and has not cleared since.
  static void Tell(const std::string& cause, const std::string& text);
  /// The cause is over (a write worked again): a new occurrence is told again.
  static void Clear(const std::string& cause);
  /// Installs how notices show; notices told before are shown now, in order.
  static void SetShower(Shower shower);
  /// Every notice told in this run, in order.
  static const std::vector<std::string>& Told();
};

}  // namespace Kestrune

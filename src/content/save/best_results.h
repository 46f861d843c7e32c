#pragma once
// The best result of every song at every difficulty, in its own file beside the save
// ("best-results.json" in the private storage), so the save's format stays as it is.
#include <optional>
#include <string>

namespace Core {

struct BestResult {
  int score = 0, hits = 0, misses = 0, maxCombo = 0;
  float meanErrorMs = 0, spreadErrorMs = 0;
};

class BestResults {
 public:
  static constexpr const char* kFileName = "best-results.json";
  static std::string Path();

  /// The stored best of a song at a difficulty.
  static std::optional<BestResult> Get(int mode, int week, int song, int difficulty);
  /// Keeps `result` when it beats the stored best (a higher score, or the same score with
  /// fewer misses); true then. The file is replaced atomically; a file that cannot be read is
  /// kept aside and a write that fails is logged, never thrown. The file is read once per run;
  /// on the desktop the write runs off the main thread.
  static bool Offer(int mode, int week, int song, int difficulty, const BestResult& result);
  /// Waits for the last write (quitting).
  static void Flush();
};

}  // namespace Core

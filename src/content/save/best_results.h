#pragma once
// The best result of every song at every difficulty, in its own file beside the save
// ("best-results.json" in the private storage), so the save's format stays as it is.
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Core {

struct BestResult {
  int score = 0, hits = 0, misses = 0, maxCombo = 0;
  float meanErrorMs = 0, spreadErrorMs = 0;
  /// The best accuracy (percent) and marks of any win, kept apart from the best score's play:
  /// the grade to beat is the best ever reached, whichever play had the best score.
  float accuracy = 0;
  bool fullCombo = false, allPerfect = false;
  bool operator==(const BestResult&) const = default;
};

class BestResults {
 public:
  static constexpr const char* kFileName = "best-results.json";
  static std::string Path();

  /// Results by key: "mode,week,song,difficulty" for a catalogue song, "chart:" and the chart
  /// key for an imported one; a play at another rate than 1.0x adds "@" and the rate in
  /// hundredths ("0,1,2,1@75").
  using Table = std::map<std::string, BestResult>;
  static std::string SongKey(int mode, int week, int song, int difficulty);
  static std::string ChartKey(const std::string& chartKey);
  /// `key` at a rate in hundredths (100 is 1.0x and leaves the key as it is).
  static std::string AtRate(const std::string& key, int ratePercent);
  /// The table a file's text holds; nothing when the text is no results file. A field of the
  /// wrong type or out of range reads as 0, an entry that is no object is left out.
  static std::optional<Table> Decode(std::string_view text);
  /// The file's text for `table`; Decode gives the same table back.
  static std::string Encode(const Table& table);

  /// The stored best of a song at a difficulty.
  static std::optional<BestResult> Get(int mode, int week, int song, int difficulty);
  /// Keeps `result` when it beats the stored best (a higher score, or the same score with
  /// fewer misses); true then. The file is replaced atomically; a file that cannot be read is
  /// kept aside and a write that fails is logged, never thrown.
  /// The file is read once per run; on the desktop the write runs off the main thread.
  static bool Offer(int mode, int week, int song, int difficulty, const BestResult& result);
  static std::optional<BestResult> Get(const std::string& key);
  /// As above, by key. The best accuracy and the marks are kept on their own: a win with a
  /// lower score can still raise them (and is written), but only a better score returns true.
  static bool Offer(const std::string& key, const BestResult& result);
  /// Waits for the last write (quitting).
  static void Flush();
};

}  // namespace Core

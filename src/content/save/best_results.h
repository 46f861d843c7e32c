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
  bool operator==(const BestResult&) const = default;
};

class BestResults {
 public:
  static constexpr const char* kFileName = "best-results.json";
  static std::string Path();

  /// Results by "mode,week,song,difficulty", and imported charts' by ImportedKey.
  using Table = std::map<std::string, BestResult>;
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
  /// The results of an imported chart, kept under "my:<chart key>" in the same table: a key
  /// of the notes, so a moved or re-imported file keeps its bests.
  static std::string ImportedKey(std::string_view chartKey);
  static std::optional<BestResult> GetImported(std::string_view chartKey);
  static bool OfferImported(std::string_view chartKey, const BestResult& result);
  /// Waits for the last write (quitting).
  static void Flush();
};

}  // namespace Core

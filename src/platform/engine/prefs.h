#pragma once
#include <string>
#include <string_view>

namespace eng {

/// Key-value preferences kept in "prefs.json" in the storage directory. Values are held in
/// memory and written by Save() (and when the application quits).
class PlayerPrefs {
 public:
  static int GetInt(std::string_view key, int fallback = 0);
  static void SetInt(std::string_view key, int value);
  static float GetFloat(std::string_view key, float fallback = 0);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view fallback = "");
  static void SetString(std::string_view key, std::string_view value);
  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();
  /// Writes the values: on the desktop from a thread of its own, in order, atomically.
  static void Save();
  /// Waits for the last write (quitting).
  static void Flush();
  /// Where an unreadable preferences file was kept aside when this run loaded it ("" if none).
  static std::string KeptAside();
  /// Why the last write of the preferences failed ("" while they save fine).
  static std::string WriteProblem();
  /// Drops the in-memory values and reads the file again (what a restart does).
  static void Reload();
};

}  // namespace eng

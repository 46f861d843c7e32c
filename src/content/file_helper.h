#pragma once
// Paths inside the app's private storage and whole-file reads and writes. No file of the
// game is enciphered: everything is written and read unchanged.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Core {

class FileHelper {
 public:
  /// Private storage directory + "/" + `relativeFilePath`.
  static std::string GetWritablePath(std::string_view relativeFilePath);

  /// The whole file; nothing for an empty path or a missing file. A file that exists but
  /// cannot be read throws std::runtime_error.
  static std::optional<std::vector<uint8_t>> LoadFile(std::string_view filePath,
                                                      bool isAbsolutePath);

  /// Writes the whole file (creating missing folders, replacing an existing file) and returns
  /// the full path; nothing for an empty path. File-system errors throw.
  static std::optional<std::string> SaveFile(std::span<const uint8_t> bytes,
                                             std::string_view filePath, bool isAbsolutePath);

  /// The whole file as UTF-8 text, unchanged (a byte-order mark is kept). Every caller passes
  /// an empty password; nothing is enciphered, so the password changes nothing.
  static std::optional<std::string> LoadFileWithPassword(std::string_view filePath,
                                                         std::string_view password,
                                                         bool isAbsolutePath);

  /// Seams of ReplaceFile, for tests that simulate a crash part-way through.
  struct ReplaceHooks {
    /// Runs after the temporary file is written and flushed, before it takes the real name;
    /// throwing here stands for the process dying at that moment.
    std::function<void(const std::string& tempPath)> beforeRename;
  };

  /// Replaces `absolutePath` atomically: the bytes go to a temporary file in the same folder,
  /// are flushed to the disk, and the temporary file is renamed over the old one. Whatever
  /// happens, the old file is either intact or fully replaced. Errors throw std::runtime_error
  /// (the old file is left as it was).
  static void ReplaceFile(std::string_view bytes, const std::string& absolutePath,
                          const ReplaceHooks& hooks = {});

  /// A file that is replaced again and again (the autosave): its paths are worked out once,
  /// so a replacement allocates nothing.
  struct ReplaceTarget {
    explicit ReplaceTarget(const std::string& absolutePath);
    std::string path;
    std::string temp;    // TempPathFor(path)
    std::string folder;  // "" when `path` names no folder
  };
  /// ReplaceFile for a target worked out before.
  static void ReplaceFile(std::string_view bytes, const ReplaceTarget& target,
                          const ReplaceHooks& hooks = {});

  /// Moves an unreadable file out of the way, beside itself as "<stem>.corrupt-<n><ext>" with
  /// the first free n, and returns where it went; nothing when it could not be moved (`why`
  /// then says why).
  static std::optional<std::string> MoveAside(const std::string& absolutePath, std::string* why);

  /// The temporary file ReplaceFile writes next to `absolutePath`.
  static std::string TempPathFor(const std::string& absolutePath);
};

}  // namespace Core

#include "gameplay/replay/replay_store.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "content/file_helper.h"
#include "content/save/save_writer.h"
#include "platform/engine/log.h"
#include "platform/engine/runtime.h"

namespace Core {

namespace {

namespace fs = std::filesystem;

constexpr const char* kRecentPrefix = "recent-";
constexpr const char* kExtension = ".tbr";
constexpr size_t kRecent = ReplayStore::kRecent;

std::string Folder() { return FileHelper::GetWritablePath(ReplayStore::kFolder); }

// The n of "recent-<n>.tbr"; nothing for any other name.
std::optional<long long> RecentNumber(const std::string& name) {
  const std::string prefix = kRecentPrefix, ext = kExtension;
  if (name.size() <= prefix.size() + ext.size() || name.rfind(prefix, 0) != 0 ||
      name.compare(name.size() - ext.size(), ext.size(), ext) != 0)
    return std::nullopt;
  const std::string digits = name.substr(prefix.size(), name.size() - prefix.size() - ext.size());
  if (digits.size() > 15 || !std::all_of(digits.begin(), digits.end(),
                                         [](unsigned char c) { return std::isdigit(c) != 0; }))
    return std::nullopt;
  return std::stoll(digits);
}

// The recent plays in `folder`, oldest first. Any thread: it reads no runtime state.
std::vector<std::pair<long long, std::string>> RecentFiles(const std::string& folder) {
  std::vector<std::pair<long long, std::string>> files;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (auto n = RecentNumber(it->path().filename().string()))
      files.emplace_back(*n, it->path().string());
  std::sort(files.begin(), files.end());
  return files;
}

// The files' numbering is read once per run; the writes go through one writer (off the main
// thread on the desktop).
struct Files : eng::RuntimeService {
  long long next = 1;
  SaveWriter writer;
};

Files& Stored() {
  struct Listed : Files {
    Listed() {
      const auto recent = RecentFiles(Folder());
      next = recent.empty() ? 1 : recent.back().first + 1;
    }
  };
  return eng::Runtime::Current().Service<Listed>();
}

}  // namespace

std::string ReplayStore::FileKey(const std::string& bestKey) {
  std::string out = bestKey;
  for (char& c : out)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return out;
}

std::optional<std::string> ReplayStore::Save(const Replay& replay, bool best,
                                             const std::string& bestKey) {
  Files& files = Stored();
  // The previous play's write is long done by now; waiting keeps it from being replaced by
  // this one (the writer keeps only the newest bytes waiting).
  files.writer.Flush();
  if (auto error = files.writer.TakeError()) eng::Debug::LogError("Replay not saved: " + *error);
  const std::string path =
      Folder() + "/" + kRecentPrefix + std::to_string(files.next++) + kExtension;
  const std::string bestPath = best ? Folder() + "/best-" + FileKey(bestKey) + kExtension : "";
  try {
    // On the writer thread (the desktop): everything it needs goes with it.
    files.writer.Write(replay.Encode(),
                       [path, bestPath, folder = Folder()](std::string_view bytes) {
                         FileHelper::ReplaceFile(bytes, path);
                         if (!bestPath.empty()) FileHelper::ReplaceFile(bytes, bestPath);
                         const auto recent = RecentFiles(folder);
                         std::error_code ec;
                         for (size_t i = 0; i + kRecent < recent.size(); ++i)
                           fs::remove(recent[i].second, ec);
                       });
  } catch (const std::exception& e) {
    eng::Debug::LogError(std::string("Replay not saved: ") + e.what());
    return std::nullopt;
  }
  return path;
}

void ReplayStore::Flush() {
  Files& files = Stored();
  files.writer.Flush();
  if (auto error = files.writer.TakeError()) eng::Debug::LogError("Replay not saved: " + *error);
}

std::vector<std::string> ReplayStore::Recent() {
  Flush();
  std::vector<std::string> out;
  for (auto& [n, path] : RecentFiles(Folder())) out.push_back(std::move(path));
  return out;
}

std::optional<Replay> ReplayStore::Latest() {
  Flush();
  auto files = RecentFiles(Folder());
  // The newest readable one: a broken newest file does not hide the one before.
  for (auto it = files.rbegin(); it != files.rend(); ++it)
    if (auto replay = Load(it->second)) return replay;
  return std::nullopt;
}

std::optional<Replay> ReplayStore::Best(const std::string& bestKey) {
  Flush();
  const std::string path = Folder() + "/best-" + FileKey(bestKey) + kExtension;
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  return Load(path);
}

std::optional<Replay> ReplayStore::Load(const std::string& path) {
  std::optional<std::vector<uint8_t>> bytes;
  try {
    bytes = FileHelper::LoadFile(path, true);
  } catch (const std::exception& e) {
    eng::Debug::LogWarning(std::string("Replay unreadable: ") + e.what());
    return std::nullopt;
  }
  if (!bytes) return std::nullopt;
  std::string why;
  auto replay = Replay::Decode(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &why);
  if (!replay) eng::Debug::LogWarning("Replay " + path + " skipped: " + why);
  return replay;
}

}  // namespace Core

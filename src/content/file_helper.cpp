/*
 * Reads, writes, replaces and sets aside whole files. The load and save calls put a path under the
 * private storage directory unless told it is absolute, while ReplaceFile and MoveAside take the
 * path as given. SaveFile overwrites in place; ReplaceFile instead writes a temporary file,
 * flushes it, renames it over the target and then flushes the folder, and that order is what
 * protects the old content. An empty optional stands for an empty path or a missing file, and
 * other trouble is thrown, except in MoveAside, which reports its reason through a pointer.
 */
#include "content/file_helper.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <system_error>

#include "platform/engine/app.h"
#include "platform/engine/save_writer.h"

namespace Core {

namespace fs = std::filesystem;

namespace {

std::string FullPath(std::string_view filePath, bool isAbsolutePath) {
  return isAbsolutePath ? std::string(filePath) : FileHelper::GetWritablePath(filePath);
}

// Takes the error number by value, so building the message here, which may itself change errno,
// does not alter what is reported.
[[noreturn]] void ThrowErrno(const std::string& what, const std::string& path, int err) {
  throw std::runtime_error(what + " " + path + ": " + std::generic_category().message(err));
}

void WriteAll(int fd, std::string_view bytes, const std::string& path) {
  const char* p = bytes.data();
  size_t left = bytes.size();
  while (left > 0) {
    // The system may accept fewer bytes than offered: if 4 of 10 are taken, the next round starts
    // 4 bytes further on with 6 left.
    ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      // A signal arrived before anything was written; p and left are unchanged, so the same call
      // is simply repeated.
      if (errno == EINTR) continue;
      ThrowErrno("cannot write", path, errno);
    }
    p += n;
    left -= static_cast<size_t>(n);
  }
}

/// So the rename itself survives a power loss. Some file systems refuse to sync a folder;
/// the file's own data is already safe then, so that refusal is not an error.
void SyncFolder(const std::string& folder) {
  // An empty folder means the target is a bare name, which lives in the current directory.
  int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  (void)::fsync(fd);
  ::close(fd);
}

}  // namespace

std::string FileHelper::GetWritablePath(std::string_view relativeFilePath) {
  return eng::Application::persistentDataPath() + "/" + std::string(relativeFilePath);
}

std::optional<std::vector<uint8_t>> FileHelper::LoadFile(std::string_view filePath,
                                                         bool isAbsolutePath) {
  if (filePath.empty()) return std::nullopt;
  const std::string path = FullPath(filePath, isAbsolutePath);
  std::error_code ec;
  if (!fs::exists(path, ec)) return std::nullopt;
  // Opening a folder for reading can succeed on POSIX systems, so it is turned away before a
  // stream is made.
  if (fs::is_directory(path, ec))
    throw std::runtime_error("cannot read " + path + ": it is a folder");
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowErrno("cannot open", path, errno);
  // The extra parentheses keep this from being parsed as a function declaration.
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
  if (in.bad()) ThrowErrno("cannot read", path, errno);
  return bytes;
}

std::optional<std::string> FileHelper::SaveFile(std::span<const uint8_t> bytes,
                                                std::string_view filePath, bool isAbsolutePath) {
  if (filePath.empty()) return std::nullopt;
  const std::string path = FullPath(filePath, isAbsolutePath);
  const fs::path parent = fs::path(path).parent_path();
  // A bare file name has no parent, and there is then nothing to create.
  if (!parent.empty()) fs::create_directories(parent);  // throws fs::filesystem_error
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) ThrowErrno("cannot create", path, errno);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  // Closing pushes out the bytes still buffered, so a full disk may show only now; the stream has
  // to be tested after this, not just after write.
  out.close();
  if (!out) ThrowErrno("cannot write", path, errno);
  return path;
}

std::optional<std::string> FileHelper::LoadFileWithPassword(std::string_view filePath,
                                                            std::string_view /*password*/,
                                                            bool isAbsolutePath) {
  auto bytes = LoadFile(filePath, isAbsolutePath);
  if (!bytes) return std::nullopt;
  return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> FileHelper::MoveAside(const std::string& absolutePath,
                                                 std::string* why) {
  const fs::path original(absolutePath);
  const std::string stem = original.stem().string();
  const std::string ext = original.extension().string();
  std::error_code ec;
  // For "save.json" this tries "save.corrupt-1.json", then "save.corrupt-2.json" and so on. The
  // check for an existing file matters because rename would silently replace a copy set aside
  // earlier.
  for (int n = 1; n < 10000; ++n) {
    const fs::path aside = original.parent_path() / (stem + ".corrupt-" + std::to_string(n) + ext);
    if (fs::exists(aside, ec) || ec) continue;
    fs::rename(original, aside, ec);
    // The error stays in ec for the message below; when the numbers run out instead, ec is clear
    // and "no free name" is reported.
    if (ec) break;
    return aside.string();
  }
  if (why) *why = ec ? ec.message() : std::string("no free name");
  return std::nullopt;
}

std::string FileHelper::TempPathFor(const std::string& absolutePath) {
  return absolutePath + ".tmp";
}

FileHelper::ReplaceTarget::ReplaceTarget(const std::string& absolutePath)
    : path(absolutePath),
      temp(TempPathFor(absolutePath)),
      folder(fs::path(absolutePath).parent_path().string()) {}

void FileHelper::ReplaceFile(std::string_view bytes, const std::string& absolutePath,
                             const ReplaceHooks& hooks) {
  ReplaceFile(bytes, ReplaceTarget(absolutePath), hooks);
}

void FileHelper::ReplaceFile(std::string_view bytes, const ReplaceTarget& target,
                             const ReplaceHooks& hooks) {
  // Counted on entry, so a replacement that later throws has been counted too.
  eng::SaveWriter::CountWrite();
  const std::string& temp = target.temp;
  const std::string& folder = target.folder;
  struct stat st;
  // Checked first: building the std::filesystem path would allocate on every save.
  if (!folder.empty() && (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) throw std::runtime_error("cannot create folder " + folder + ": " + ec.message());
  }
  // O_TRUNC clears whatever an interrupted attempt left under the same temporary name.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowErrno("cannot create", temp, errno);
  try {
    WriteAll(fd, bytes, temp);
    // The data must reach the disk before the rename; otherwise a power loss could leave the real
    // name pointing at an empty or partial file.
    if (::fsync(fd) != 0) ThrowErrno("cannot flush", temp, errno);
    if (::close(fd) != 0) {
      // After a failed close the descriptor must not be closed again, since its number may already
      // belong to another file; -1 tells the handler below to leave it alone.
      fd = -1;
      ThrowErrno("cannot close", temp, errno);
    }
    fd = -1;
    if (hooks.beforeRename) hooks.beforeRename(temp);
    if (std::rename(temp.c_str(), target.path.c_str()) != 0)
      ThrowErrno("cannot replace " + target.path + " with", temp, errno);
  } catch (...) {
    if (fd >= 0) ::close(fd);
    // A separate error code, ignored on purpose: failing to remove the temporary file must not
    // hide the exception being passed on.
    std::error_code ec;
    fs::remove(temp, ec);
    throw;
  }
  SyncFolder(folder);
}

}  // namespace Core

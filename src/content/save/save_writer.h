#pragma once
// The engine's background writer, bound to FileHelper's atomic replace.
#include <string_view>
#include <utility>

#include "content/file_helper.h"
#include "platform/engine/save_writer.h"

namespace Core {

class SaveWriter : public eng::SaveWriter {
 public:
  using eng::SaveWriter::Write;
  /// Writes `bytes` over `target` atomically. `target` must outlive the write; the hooks are
  /// copied, so a temporary set of them is fine.
  void Write(std::string_view bytes, const FileHelper::ReplaceTarget& target,
             FileHelper::ReplaceHooks hooks) {
    Write(bytes, [&target, hooks = std::move(hooks)](std::string_view b) {
      FileHelper::ReplaceFile(b, target, hooks);
    });
  }
  /// The same with hooks that outlive every write (the owner's own, made before the writer):
  /// nothing is copied, so a write allocates nothing, as the autosave in a battle must not.
  void Write(std::string_view bytes, const FileHelper::ReplaceTarget& target,
             const FileHelper::ReplaceHooks* kept) {
    Write(bytes,
          [&target, kept](std::string_view b) { FileHelper::ReplaceFile(b, target, *kept); });
  }
};

}  // namespace Core

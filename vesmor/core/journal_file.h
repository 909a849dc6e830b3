#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <shared_mutex>
#include <string_view>
#include <vector>

#include "toolkit/core/folder.h"

namespace vesmor {

// The journal's file as one process appends to it, while other processes
// append to it too and a user may move or remove it. Each line goes whole in
// one write. Before each line the file's name is seen to lead to the file
// held open still: a journal moved away (rotated, or renamed by hand) or
// removed is opened anew, so lines never go where nobody reads them. A line
// that may have been cut (a failed write, or a file that ends in the middle
// of another process's line) is followed by a line break before the next
// one, so that it cannot swallow it. (The look is taken before a line when
// the last one is older than 20 ms: a journal moved away or removed gets at
// most the lines of that moment.) Once the file reaches kRotateAt bytes
// it becomes the first of kOlderFiles older files (deletions.log.1 the
// newest), so the journal stays bounded. Thread-safe: lines of several
// threads go out side by side, and opening anew waits for them.
class JournalFile {
 public:
  static constexpr std::uint64_t kRotateAt = std::uint64_t{8} << 20;
  static constexpr int kOlderFiles = 4;
  // How long a look at the name serves.
  static constexpr std::chrono::milliseconds kLookServes{20};

  // `header` begins every new file.
  JournalFile(std::filesystem::path file, std::string_view header);
  ~JournalFile();
  JournalFile(const JournalFile&) = delete;
  JournalFile& operator=(const JournalFile&) = delete;

  const std::filesystem::path& path() const { return file_; }

  // No error, or the error of opening or writing the file.
  toolkit::SystemError append(std::string_view line);
  // Waits until what was appended is on the disk: no error, or the error.
  toolkit::SystemError sync();

  // The journal's files, newest first: the file itself, then its older ones.
  static std::vector<std::filesystem::path> generations(const std::filesystem::path& file);

 private:
  toolkit::SystemError open();
  void close();
  // Whether the name still leads to the file held open; its size then.
  bool stillNamed(std::uint64_t& size) const;
  bool namedLately();
  void rotate();

  const std::filesystem::path file_;
  const std::string_view header_;
  std::shared_mutex mutex_;  // shared while lines are written, whole to open anew
  int descriptor_ = -1;
  toolkit::FileStatus opened_;
  std::atomic<bool> lineMayBeCut_{false};
  static constexpr std::int64_t kLookEveryNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(kLookServes).count();
  std::atomic<std::int64_t> lookedAtNs_{0};  // when the name was last seen to lead to it
};

}  // namespace vesmor

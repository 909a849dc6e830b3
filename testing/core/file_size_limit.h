#pragma once

#include <cstdint>

// While it lives, no file this process writes may grow past the limit: a
// write beyond it fails (EFBIG), as one on a full disk does (ENOSPC),
// without any privilege or special file system. Windows has no such limit:
// there the constructor throws, and tests skip before making one.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(std::uint64_t bytes);
  ~FileSizeLimit();
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  std::uint64_t previousSoft_ = 0;
  void (*previousHandler_)(int) = nullptr;
};

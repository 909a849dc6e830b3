#include "vesmor/core/journal_file.h"
#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/paths.h"

#include <chrono>
#include <mutex>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace vesmor {
namespace {

std::int64_t steadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

fs::path olderFile(const fs::path& file, int age) {
  fs::path older = file;
  older += toolkit::platform::pathOfBytes("." + std::to_string(age));
  return older;
}

// Whether the file's last byte is a line break (or it is empty): looked at
// through a descriptor of its own, as appending descriptors may not read.
bool endsWithLineBreak(const fs::path& file, std::uint64_t size) {
  if (size == 0) return true;
  int descriptor = -1;
  if (toolkit::platform::openOwnFileForReading(file, descriptor)) return false;
  char last = 0;
  std::size_t read = 0;
  const toolkit::SystemError error =
      toolkit::platform::readAt(descriptor, &last, 1, size - 1, read);
  toolkit::platform::closeDescriptor(descriptor);
  return !error && read == 1 && last == '\n';
}

}  // namespace

JournalFile::JournalFile(fs::path file, std::string_view header)
    : file_(std::move(file)), header_(header) {}

JournalFile::~JournalFile() { close(); }

void JournalFile::close() {
  if (descriptor_ >= 0) toolkit::platform::closeDescriptor(descriptor_);
  descriptor_ = -1;
}

std::vector<fs::path> JournalFile::generations(const fs::path& file) {
  std::vector<fs::path> files{file};
  for (int age = 1; age <= kOlderFiles; ++age) files.push_back(olderFile(file, age));
  return files;
}

toolkit::SystemError JournalFile::open() {
  close();
  int descriptor = -1;
  if (const toolkit::SystemError error = toolkit::platform::openForAppending(file_, descriptor)) {
    return error;
  }
  descriptor_ = descriptor;
  lookedAtNs_ = steadyNowNs();
  if (!toolkit::platform::statusOfDescriptor(descriptor_, opened_)) opened_ = {};
  if (opened_.size == 0) {
    if (const toolkit::SystemError error = toolkit::platform::writeAll(descriptor_, header_)) {
      lineMayBeCut_ = true;
      return error;
    }
  } else if (!endsWithLineBreak(file_, opened_.size)) {
    lineMayBeCut_ = true;
  }
  return {};
}

// Whether the name led to the file held open, at a size below the bound, at a
// look taken now or a moment ago: a look at every line would cost a deletion
// as much as its line.
bool JournalFile::namedLately() {
  const std::int64_t now = steadyNowNs();
  if (now - lookedAtNs_.load(std::memory_order_relaxed) < kLookEveryNs) return true;
  std::uint64_t size = 0;
  if (!stillNamed(size) || size >= kRotateAt) return false;
  lookedAtNs_.store(now, std::memory_order_relaxed);
  return true;
}

bool JournalFile::stillNamed(std::uint64_t& size) const {
  toolkit::FileStatus named;
  if (!toolkit::platform::statusOfName(toolkit::Folder(), toolkit::platform::bytesOf(file_), false,
                                       named) ||
      !named.sameFileAs(opened_)) {
    return false;
  }
  size = named.size;
  return true;
}

// One Vesmor rotates at a time, under a lock of its own; the others, which
// find the name leading to a new file at their next line, follow. A line
// another one appends between the rename and its next look stands in the
// older file, with the lines it wrote before.
void JournalFile::rotate() {
  int lock = -1;
  fs::path lockFile = file_;
  lockFile += toolkit::platform::pathOfBytes(".rotating");
  if (toolkit::platform::holdLock(lockFile, lock)) return;  // another one rotates
  toolkit::FileStatus named;
  if (toolkit::platform::statusOfName(toolkit::Folder(), toolkit::platform::bytesOf(file_), false,
                                      named) &&
      named.size >= kRotateAt) {
    std::error_code ignored;
    for (int age = kOlderFiles - 1; age >= 1; --age) {
      fs::rename(olderFile(file_, age), olderFile(file_, age + 1), ignored);
    }
    fs::rename(file_, olderFile(file_, 1), ignored);
  }
  toolkit::platform::closeDescriptor(lock);
}

toolkit::SystemError JournalFile::append(std::string_view line) {
  {
    // The usual way: the file is open, named, of room, and ends with a line.
    std::shared_lock lock(mutex_);
    if (descriptor_ >= 0 && !lineMayBeCut_ && namedLately()) {
      const toolkit::SystemError error = toolkit::platform::writeAll(descriptor_, line);
      if (error) lineMayBeCut_ = true;
      return error;
    }
  }
  const std::unique_lock lock(mutex_);
  std::uint64_t size = 0;
  if (descriptor_ < 0 || !stillNamed(size)) {
    if (const toolkit::SystemError error = open()) return error;
    size = opened_.size;
  }
  if (size >= kRotateAt) {
    rotate();
    if (!stillNamed(size)) {
      if (const toolkit::SystemError error = open()) return error;
    }
  }
  toolkit::SystemError error;
  if (lineMayBeCut_) {
    std::string framed = "\n";
    framed += line;
    error = toolkit::platform::writeAll(descriptor_, framed);
  } else {
    error = toolkit::platform::writeAll(descriptor_, line);
  }
  lineMayBeCut_ = static_cast<bool>(error);
  return error;
}

toolkit::SystemError JournalFile::sync() {
  const std::shared_lock lock(mutex_);
  return descriptor_ < 0 ? toolkit::SystemError() : toolkit::platform::syncToDisk(descriptor_);
}

}  // namespace vesmor

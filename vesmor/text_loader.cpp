#include "text_loader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <utility>

#include "text_lines.h"
#include "whole_file.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <sys/stat.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vesmor {
namespace {

#ifdef _WIN32
// Others may read the file while it is loaded, but not write it.
int openForReading(const std::string& name) {
  int fd = -1;
  return _sopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0) == 0 ? fd : -1;
}
std::optional<FileSignature> signatureOf(int fd) {
  return signatureOfOpenFile(reinterpret_cast<void*>(_get_osfhandle(fd)));
}
// From `offset` when given, else on from where the last read ended.
long long readSome(int fd, char* into, std::size_t count, const std::size_t* offset) {
  if (offset && _lseeki64(fd, static_cast<long long>(*offset), SEEK_SET) < 0) return -1;
  return _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
}
void closeFile(int fd) { _close(fd); }
bool isFolder(const FileSignature& signature) { return (signature.mode & 0x10) != 0; }
#else
int openForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }
std::optional<FileSignature> signatureOf(int fd) { return signatureOfOpenFile(fd); }
// From `offset` when given, else on from where the last read ended.
long long readSome(int fd, char* into, std::size_t count, const std::size_t* offset) {
  return offset ? ::pread(fd, into, count, static_cast<off_t>(*offset)) : ::read(fd, into, count);
}
void closeFile(int fd) { ::close(fd); }
bool isFolder(const FileSignature& signature) { return S_ISDIR(signature.mode); }
#endif

}  // namespace

void throwLoadFailure(const std::string& name, const LoadFailure& failure) {
  switch (failure.kind) {
    case LoadFailure::Kind::kCannotOpen:
      toolkit::throwCannotOpenFile(name, failure.errorNumber);
    case LoadFailure::Kind::kTooLarge:
      toolkit::throwTextTooLarge();
    case LoadFailure::Kind::kReadError:
    case LoadFailure::Kind::kNone:
      break;
  }
  toolkit::throwReadError();
}

TextLoader::~TextLoader() { closeKeptFile(); }

void TextLoader::closeKeptFile() {
  if (keptFd_ < 0) return;
  closeFile(keptFd_);
  keptFd_ = -1;
  keptName_.clear();
}

void TextLoader::reserve(std::size_t size, std::size_t keep) {
  if (size <= capacity_) return;
  const std::size_t capacity = std::max(size, capacity_ * 2);
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (keep != 0) std::memcpy(grown.get(), buffer_.get(), keep);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

LoadFailure TextLoader::readOpenFile(int fd, const FileSignature& opened, bool fromStart) {
  constexpr LoadFailure kTooLarge{LoadFailure::Kind::kTooLarge};
  if (opened.size > toolkit::kTextViewCapacity) return kTooLarge;
  // The size is a hint only: the file may change while it is read. Two spare
  // bytes: one lets a read notice that the file grew, one lets the canonical
  // form add a last line break in place.
  size_ = 0;
  reserve(static_cast<std::size_t>(opened.size) + 2, 0);
  for (;;) {
    if (size_ + 1 >= capacity_) {
      if (size_ > toolkit::kTextViewCapacity) return kTooLarge;
      reserve(capacity_ * 2, size_);
    }
    const long long got =
        readSome(fd, buffer_.get() + size_, capacity_ - 1 - size_, fromStart ? &size_ : nullptr);
    if (got < 0) {
      if (errno == EINTR) continue;
      return LoadFailure{LoadFailure::Kind::kReadError};
    }
    if (got == 0) break;
    size_ += static_cast<std::size_t>(got);
    // Fewer bytes than asked for, and exactly the file's size: that was its
    // end, and one more read would only return nothing.
    if (size_ == opened.size && size_ + 1 < capacity_) break;
  }
  if (size_ > toolkit::kTextViewCapacity) return kTooLarge;
  return {};
}

LoadFailure TextLoader::readFile(const std::string& name, FileSignature& signature, bool keepOpen) {
  const auto cannotOpen = [](int errorNumber) {
    return LoadFailure{LoadFailure::Kind::kCannotOpen, errorNumber};
  };
  const int fd = openForReading(name);
  if (fd < 0) return cannotOpen(errno);
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) closeFile(fd);
    }
  } closer{fd};

  const auto opened = signatureOf(fd);
  if (!opened) return cannotOpen(errno);
  if (isFolder(*opened)) return cannotOpen(EISDIR);
  signature = *opened;
  const LoadFailure failure = readOpenFile(fd, *opened, false);
  if (!failure && keepOpen) {
    keptFd_ = std::exchange(closer.fd, -1);
    keptName_ = name;
    keptSignature_ = *opened;
  }
  return failure;
}

std::string_view TextLoader::readBytes(const std::string& name, FileSignature& signature) {
  if (const LoadFailure failure = readFile(name, signature, false)) throwLoadFailure(name, failure);
  return {buffer_.get(), size_};
}

std::string_view TextLoader::loadText(const std::string& name, FileSignature& signature) {
  readBytes(name, signature);
  size_ = makeCanonicalInPlace(buffer_.get(), size_);
  return {buffer_.get(), size_};
}

std::string_view TextLoader::tryLoadText(const std::string& name, FileSignature& signature,
                                         LoadFailure& failure, Keep keep) {
#ifndef _WIN32
  if (keptFd_ >= 0 && keptName_ == name) {
    // Unchanged, down to its permissions and change time: opening it again
    // would give this file, and succeed.
    const auto now = currentSignature(name);
    if (now && *now == keptSignature_ && !readOpenFile(keptFd_, keptSignature_, true)) {
      signature = keptSignature_;
      failure = {};
      size_ = makeCanonicalInPlace(buffer_.get(), size_);
      return {buffer_.get(), size_};
    }
  }
#endif
  closeKeptFile();
#ifdef _WIN32
  keep = Keep::kClose;  // an open file may not be written by others there
#endif
  failure = readFile(name, signature, keep == Keep::kOpen);
  if (failure) return {};
  size_ = makeCanonicalInPlace(buffer_.get(), size_);
  return {buffer_.get(), size_};
}

}  // namespace vesmor

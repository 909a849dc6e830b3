#include "text_loader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

#include "error.h"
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

[[noreturn]] void throwCannotOpen(const std::string& name, int errorNumber) {
  throw toolkit::Error("Cannot open file \"" + toolkit::fullPathForMessages(name) + "\". " +
                       toolkit::systemErrorDescription(errorNumber));
}

[[noreturn]] void throwTooLarge() { throw toolkit::Error("Text exceeds memo capacity"); }

#ifdef _WIN32
// Others may read the file while it is loaded, but not write it.
int openForReading(const std::string& name) {
  int fd = -1;
  return _sopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0) == 0 ? fd : -1;
}
std::optional<FileSignature> signatureOf(int fd) {
  return signatureOfOpenFile(reinterpret_cast<void*>(_get_osfhandle(fd)));
}
long long readSome(int fd, char* into, std::size_t count) {
  return _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
}
void closeFile(int fd) { _close(fd); }
bool isFolder(const FileSignature& signature) { return (signature.mode & 0x10) != 0; }
#else
int openForReading(const std::string& name) { return ::open(name.c_str(), O_RDONLY | O_CLOEXEC); }
std::optional<FileSignature> signatureOf(int fd) { return signatureOfOpenFile(fd); }
long long readSome(int fd, char* into, std::size_t count) { return ::read(fd, into, count); }
void closeFile(int fd) { ::close(fd); }
bool isFolder(const FileSignature& signature) { return S_ISDIR(signature.mode); }
#endif

}  // namespace

void TextLoader::reserve(std::size_t size, std::size_t keep) {
  if (size <= capacity_) return;
  const std::size_t capacity = std::max(size, capacity_ * 2);
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (keep != 0) std::memcpy(grown.get(), buffer_.get(), keep);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

std::string_view TextLoader::readBytes(const std::string& name, FileSignature& signature) {
  const int fd = openForReading(name);
  if (fd < 0) throwCannotOpen(name, errno);
  struct Closer {
    int fd;
    ~Closer() { closeFile(fd); }
  } closer{fd};

  const auto opened = signatureOf(fd);
  if (!opened) throwCannotOpen(name, errno);
  if (isFolder(*opened)) throwCannotOpen(name, EISDIR);
  if (opened->size > toolkit::kTextViewCapacity) throwTooLarge();
  signature = *opened;

  // The size is a hint only: the file may change while it is read. Two spare
  // bytes: one lets a read notice that the file grew, one lets the canonical
  // form add a last line break in place.
  size_ = 0;
  reserve(static_cast<std::size_t>(opened->size) + 2, 0);
  for (;;) {
    if (size_ + 1 >= capacity_) {
      if (size_ > toolkit::kTextViewCapacity) throwTooLarge();
      reserve(capacity_ * 2, size_);
    }
    const long long got = readSome(fd, buffer_.get() + size_, capacity_ - 1 - size_);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw toolkit::Error("Stream read error");
    }
    if (got == 0) break;
    size_ += static_cast<std::size_t>(got);
    // Fewer bytes than asked for, and exactly the file's size: that was its
    // end, and one more read would only return nothing.
    if (size_ == opened->size && size_ + 1 < capacity_) break;
  }
  if (size_ > toolkit::kTextViewCapacity) throwTooLarge();
  return {buffer_.get(), size_};
}

std::string_view TextLoader::loadText(const std::string& name, FileSignature& signature) {
  readBytes(name, signature);
  size_ = makeCanonicalInPlace(buffer_.get(), size_);
  return {buffer_.get(), size_};
}

}  // namespace vesmor

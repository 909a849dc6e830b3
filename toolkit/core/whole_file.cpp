#include "toolkit/core/whole_file.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <filesystem>
#include <utility>

#include "toolkit/core/error.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <share.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace toolkit {

std::string fullPathForMessages(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path(name);
  if (path.is_absolute()) return name;
  auto current = std::filesystem::current_path(error);
  if (error) return name;
  return (current / path).string();
}

void throwCannotOpenFile(const std::string& name, int errorNumber) {
  throw Error("Cannot open file \"" + fullPathForMessages(name) + "\". " +
              systemErrorDescription(errorNumber));
}

void throwTextTooLarge() { throw Error("Text exceeds memo capacity"); }

void throwReadError() { throw Error("Stream read error"); }

void throwReadFailure(const std::string& name, const ReadFailure& failure) {
  switch (failure.kind) {
    case ReadFailure::Kind::kCannotOpen:
      throwCannotOpenFile(name, failure.errorNumber);
    case ReadFailure::Kind::kTooLarge:
      throwTextTooLarge();
    case ReadFailure::Kind::kReadError:
    case ReadFailure::Kind::kNone:
      break;
  }
  throwReadError();
}

namespace {

#ifdef _WIN32
// The C runtime has no "operation not supported" text of its own.
constexpr int kNotARegularFile = EINVAL;

std::int64_t ticks(const FILETIME& time) {
  return (std::int64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

bool statusOfHandle(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.modifiedNs = ticks(info.ftLastWriteTime) * 100;
  status.changedNs = ticks(info.ftCreationTime) * 100;
  status.mode = info.dwFileAttributes;
  return true;
}

// Others may read the file while it is open, but not write it.
int openDescriptor(const std::string& name, bool /*followLinks*/, int& errorNumber) {
  int fd = -1;
  errorNumber = _sopen_s(&fd, name.c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0);
  return errorNumber == 0 ? fd : -1;
}

bool isRegular(int fd, const FileStatus& status) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(fd))) == FILE_TYPE_DISK &&
         (status.mode & FILE_ATTRIBUTE_DIRECTORY) == 0;
}
bool isFolder(const FileStatus& status) { return (status.mode & FILE_ATTRIBUTE_DIRECTORY) != 0; }
void closeDescriptor(int fd) { _close(fd); }

long long readAt(int fd, char* into, std::size_t count, std::size_t offset) {
  if (_lseeki64(fd, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
  return _read(fd, into, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
}
#else
// "Operation not supported": what reading a FIFO, socket or device as a text
// file is, and it reads well after the file's name.
constexpr int kNotARegularFile = EOPNOTSUPP;

std::int64_t nanoseconds(const struct timespec& time) {
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileStatus statusOfStat(const struct stat& info) {
  FileStatus status;
  status.device = static_cast<std::uint64_t>(info.st_dev);
  status.inode = static_cast<std::uint64_t>(info.st_ino);
  status.size = static_cast<std::uint64_t>(info.st_size);
  status.modifiedNs = nanoseconds(info.st_mtim);
  status.changedNs = nanoseconds(info.st_ctim);
  status.mode = static_cast<std::uint32_t>(info.st_mode);
  return status;
}

// Never waits: O_NONBLOCK lets a FIFO that nobody writes open at once (the
// regular-file check then refuses it); O_NOCTTY keeps a terminal from
// becoming the program's.
int openDescriptor(const std::string& name, bool followLinks, int& errorNumber) {
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
  const int fd = ::open(name.c_str(), flags);
  errorNumber = fd < 0 ? errno : 0;
  return fd;
}

bool isRegular(int /*fd*/, const FileStatus& status) { return S_ISREG(status.mode); }
bool isFolder(const FileStatus& status) { return S_ISDIR(status.mode); }
void closeDescriptor(int fd) { ::close(fd); }

long long readAt(int fd, char* into, std::size_t count, std::size_t offset) {
  return ::pread(fd, into, count, static_cast<off_t>(offset));
}
#endif

}  // namespace

#ifdef _WIN32
bool statusOfDescriptor(int descriptor, FileStatus& status) {
  return statusOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), status);
}

bool statusOfName(const std::string& name, bool followLinks, FileStatus& status) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle =
      CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = statusOfHandle(handle, status);
  CloseHandle(handle);
  return known;
}

bool isLinkStatus(const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}
#else
bool statusOfDescriptor(int descriptor, FileStatus& status) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return false;
  status = statusOfStat(info);
  return true;
}

bool statusOfName(const std::string& name, bool followLinks, FileStatus& status) {
  struct stat info {};
  if ((followLinks ? ::stat(name.c_str(), &info) : ::lstat(name.c_str(), &info)) != 0) {
    return false;
  }
  status = statusOfStat(info);
  return true;
}

bool isLinkStatus(const FileStatus& status) { return S_ISLNK(status.mode); }
#endif

WholeFile::WholeFile(WholeFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      status_(other.status_),
      nameIsLink_(other.nameIsLink_) {}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
  if (this != &other) {
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    status_ = other.status_;
    nameIsLink_ = other.nameIsLink_;
  }
  return *this;
}

void WholeFile::close() {
  if (descriptor_ < 0) return;
  closeDescriptor(descriptor_);
  descriptor_ = -1;
}

ReadFailure WholeFile::open(const std::string& name, Links links) {
  close();
  const auto cannotOpen = [](int errorNumber) {
    return ReadFailure{ReadFailure::Kind::kCannotOpen, errorNumber};
  };
  int errorNumber = 0;
  nameIsLink_ = false;
  int fd = openDescriptor(name, links == Links::kFollow, errorNumber);
#ifndef _WIN32
  if (fd < 0 && errorNumber == ELOOP && links == Links::kNoteLink) {
    // The name is a symbolic link (or a loop of them, which fails again).
    nameIsLink_ = true;
    fd = openDescriptor(name, true, errorNumber);
  }
#endif
  if (fd < 0) return cannotOpen(errorNumber);
  descriptor_ = fd;
  if (!statusOfDescriptor(fd, status_)) {
    const int statusError = errno;
    close();
    return cannotOpen(statusError);
  }
  if (!isRegular(fd, status_)) {
    const bool folder = isFolder(status_);
    close();
    return cannotOpen(folder ? EISDIR : kNotARegularFile);
  }
  return {};
}

ReadFailure WholeFile::read(ReadBuffer& buffer, std::size_t& size) const {
  constexpr ReadFailure kTooLarge{ReadFailure::Kind::kTooLarge};
  size = 0;
  if (status_.size > kTextViewCapacity) return kTooLarge;
  // The size is a hint only: the file may change while it is read. Two spare
  // bytes: one lets a read notice that the file grew, one stays free after
  // the bytes for whoever reads them.
  std::size_t capacity = static_cast<std::size_t>(status_.size) + 2;
  char* bytes = buffer.room(capacity, 0);
  for (;;) {
    if (size + 1 >= capacity) {
      if (size > kTextViewCapacity) return kTooLarge;
      capacity *= 2;
      bytes = buffer.room(capacity, size);
    }
    const long long got = readAt(descriptor_, bytes + size, capacity - 1 - size, size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return ReadFailure{ReadFailure::Kind::kReadError};
    }
    if (got == 0) break;
    size += static_cast<std::size_t>(got);
    // Exactly the size it had when opened, with room to spare: that was its
    // end, and one more read would only return nothing.
    if (size == status_.size) break;
  }
  if (size > kTextViewCapacity) return kTooLarge;
  return {};
}

std::string readWholeFile(const std::string& name) {
  struct IntoString : ReadBuffer {
    std::string bytes;
    char* room(std::size_t capacity, std::size_t /*keep*/) override {
      bytes.resize(capacity);
      return bytes.data();
    }
  } into;
  WholeFile file;
  ReadFailure failure = file.open(name);
  std::size_t size = 0;
  if (!failure) failure = file.read(into, size);
  if (failure) throwReadFailure(name, failure);
  into.bytes.resize(size);
  return std::move(into.bytes);
}

}  // namespace toolkit

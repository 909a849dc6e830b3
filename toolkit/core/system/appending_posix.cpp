#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

using Kind = SystemError::Kind;

// Whether the opened file is one the program may keep its records in: a
// regular file of the user's own (a FIFO would block every write, a device
// would swallow them, another user's file is not ours to write). No error,
// or the error it is refused with.
SystemError ownRegularFile(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return SystemError::last();
  if (!S_ISREG(info.st_mode)) return notARegularFile();
  if (info.st_uid != ::geteuid()) return SystemError::of(Kind::kNotPermitted);
  return {};
}

// Opens the file with the flags and keeps it only when ownRegularFile() says
// so; O_NOFOLLOW refuses a symbolic link, O_NONBLOCK keeps a FIFO from
// waiting for its other end.
SystemError openOwnFile(const fs::path& file, int flags, int& descriptor) {
  descriptor = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (descriptor < 0) return SystemError::last();
  if (const SystemError error = ownRegularFile(descriptor)) {
    ::close(descriptor);
    descriptor = -1;
    return error;
  }
  // Writes and reads of a regular file never wait for a reader anyway, but
  // the descriptor is left as any other.
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return {};
}

}  // namespace

SystemError openForAppending(const fs::path& file, int& descriptor) {
  return openOwnFile(file, O_WRONLY | O_APPEND | O_CREAT, descriptor);
}

SystemError openOwnFileForReading(const fs::path& file, int& descriptor) {
  return openOwnFile(file, O_RDONLY, descriptor);
}

SystemError writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(descriptor, bytes.data(), bytes.size());
    if (done < 0) {
      const SystemError error = SystemError::last();
      if (error.code() == EINTR) continue;
      return error;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return {};
}

SystemError syncToDisk(int descriptor) {
  return SystemError::lastUnless(::fdatasync(descriptor) == 0);
}

SystemError syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return SystemError::last();
  const SystemError error = SystemError::lastUnless(::fsync(fd) == 0);
  ::close(fd);
  return error;
}

// flock: the lock belongs to the open file, so the system drops it when the
// process ends, and a second open in the same process conflicts with it too.
SystemError holdLock(const fs::path& file, int& descriptor) {
  if (const SystemError error = openOwnFile(file, O_RDWR | O_CREAT, descriptor)) return error;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return {};
  const SystemError error = SystemError::last();
  ::close(descriptor);
  descriptor = -1;
  return error;
}

LockState lockState(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    return SystemError::last().is(Kind::kNotFound) ? LockState::kMissing : LockState::kUnknown;
  }
  LockState state = LockState::kFree;
  if (ownRegularFile(fd)) {
    state = LockState::kUnknown;
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    state = SystemError::last().is(Kind::kInUse) ? LockState::kHeld : LockState::kUnknown;
  }
  ::close(fd);
  return state;
}

}  // namespace toolkit::platform

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/core/folder.h"
#include "toolkit/core/system/replacing.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

using Kind = SystemError::Kind;

}  // namespace

// O_PATH: the descriptor only names the file, whatever its permissions, and
// a FIFO is not opened as one.
SystemError holdName(const Folder& folder, const std::string& name, int& descriptor) {
  descriptor = ::openat(folder.descriptor(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  return SystemError::lastUnless(descriptor >= 0);
}

// Through /proc: a link of the descriptor itself needs a privilege
// (AT_EMPTY_PATH), one of its /proc name does not.
SystemError linkHeldFile(int descriptor, const Folder& folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  return SystemError::lastUnless(
      ::linkat(AT_FDCWD, self.c_str(), folder.descriptor(), name.c_str(), AT_SYMLINK_FOLLOW) == 0);
}

SystemError renameOverPrivateName(const Folder& folder, const std::string& from,
                                  const std::string& to) {
  const int fd = folder.descriptor();
  return SystemError::lastUnless(::renameat(fd, from.c_str(), fd, to.c_str()) == 0);
}

// The file is locked (flock) until it is closed, so that removeAbandonedFile
// leaves it alone while its writer lives. It is made unnamed and locked
// before it gets its name, so that nobody ever finds it unlocked; where that
// cannot be done (no O_TMPFILE, or no /proc to name it by), it is created by
// its name and locked at once.
SystemError createHeldFile(const Folder& folder,
                           const std::function<std::string(int attempt)>& temporaryName,
                           std::string& name, int& descriptor) {
  const int at = folder.descriptor();
  descriptor = ::openat(at, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (descriptor >= 0) {
    ::flock(descriptor, LOCK_EX);
    SystemError error;
    for (int attempt = 0; attempt < 100; ++attempt) {
      name = temporaryName(attempt);
      error = linkHeldFile(descriptor, folder, name);
      if (!error.is(Kind::kExists)) break;
    }
    if (!error) return {};
    ::close(descriptor);
    descriptor = -1;
    if (error.is(Kind::kExists)) return error;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(attempt);
    descriptor = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      ::flock(descriptor, LOCK_EX);
      return {};
    }
    if (!SystemError::last().is(Kind::kExists)) break;
  }
  return SystemError::last();
}

void keepPermissions(int descriptor, const FileStatus& of) {
  ::fchmod(descriptor, of.mode & 07777);
}

SystemError letGoForRenaming(int& /*descriptor*/) { return {}; }

SystemError swapIn(const Folder& folder, const std::string& replacement, const std::string& target,
                   const std::function<std::string(int attempt)>& /*freshName*/,
                   std::string& displaced) {
  const int fd = folder.descriptor();
  if (::renameat2(fd, replacement.c_str(), fd, target.c_str(), RENAME_EXCHANGE) != 0) {
    return SystemError::last();
  }
  displaced = replacement;
  return {};
}

SystemError swapBack(const Folder& folder, const std::string& target, const std::string& displaced,
                     const std::function<std::string(int attempt)>& /*freshName*/,
                     std::string& replaced) {
  const int fd = folder.descriptor();
  if (::renameat2(fd, displaced.c_str(), fd, target.c_str(), RENAME_EXCHANGE) != 0) {
    return SystemError::last();
  }
  replaced = displaced;
  return {};
}

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// A file's writer holds its lock as long as it lives: whoever can take the
// lock without waiting knows the writer is gone, whatever became of its
// process number.
SystemError removeAbandonedFile(const fs::path& path) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDONLY | flags);
  if (fd < 0 && SystemError::last().is(Kind::kAccessDenied)) {
    fd = ::open(path.c_str(), O_WRONLY | flags);
  }
  if (fd < 0) return SystemError::last();
  const auto removal = [&] {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return SystemError::last();
    if (!S_ISREG(opened.st_mode)) return SystemError::of(Kind::kInvalid);
    // A writer holds it.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return SystemError::last();
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return SystemError::last();
    // The name went to another file meanwhile.
    if (!sameFile(named, opened)) return SystemError::of(Kind::kInUse);
    return SystemError::lastUnless(::unlink(path.c_str()) == 0);
  };
  const SystemError error = removal();
  ::close(fd);
  return error;
}

}  // namespace toolkit::platform

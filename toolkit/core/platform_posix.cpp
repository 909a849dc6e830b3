// The platform's calls on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "toolkit/core/display_text.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/platform.h"

namespace fs = std::filesystem;

namespace toolkit::platform {

bool isPathSeparator(char byte) { return byte == '/'; }

std::string nameBytes(const fs::path& path) { return path.filename().native(); }

fs::path pathOf(const QString& text) { return fs::path(QFile::encodeName(text).toStdString()); }

fs::path pathOfBytes(const std::string& bytes) { return fs::path(bytes); }

std::string bytesOf(const fs::path& path) { return path.native(); }

std::vector<Drive> drives() { return {}; }

QString folderText(const fs::path& folder) { return displayText(folder.native()); }

bool isSameFolder(const fs::path& a, const fs::path& b) {
  return a == b;  // folder names differ by case
}

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir ? user->pw_dir : "/";
  }
  return fs::path(home);
}

namespace {

// The folder opened for reading its entries; nullptr with errno set.
DIR* openEntries(const Folder& folder) {
  const int fd =
      ::openat(folder.descriptor(), folder.descriptor() < 0 ? folder.path().c_str() : ".",
               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* entries = ::fdopendir(fd);
  if (!entries) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return entries;
}

}  // namespace

std::vector<std::string> namesStartingWith(const Folder& folder, std::string_view prefix) {
  std::vector<std::string> names;
  DIR* entries = openEntries(folder);
  if (!entries) return names;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name(entry->d_name);
    if (name.substr(0, prefix.size()) == prefix) names.emplace_back(name);
  }
  ::closedir(entries);
  return names;
}

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

bool isValidFileName(std::string_view name) {
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

int enterFolder(const fs::path& folder) { return ::chdir(folder.c_str()) == 0 ? 0 : errno; }

// O_PATH: the descriptor only names the folder, so a folder that may be
// searched but not read can be held too.
int openFolder(const fs::path& folder, int& descriptor) {
  descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return descriptor >= 0 ? 0 : errno;
}

void closeFolder(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

int readFolder(const Folder& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* found = openEntries(folder);
  if (!found) return errno;
  const int fd = ::dirfd(found);
  for (errno = 0; const dirent* entry = ::readdir(found); errno = 0) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry& added = entries.emplace_back();
    added.name = name;
    unsigned char type = entry->d_type;
    struct stat info {};
    if ((type == DT_LNK || type == DT_UNKNOWN) && ::fstatat(fd, entry->d_name, &info, 0) == 0) {
      type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    added.kind = type == DT_REG   ? FolderEntry::Kind::kFile
                 : type == DT_DIR ? FolderEntry::Kind::kFolder
                                  : FolderEntry::Kind::kOther;
  }
  const int error = errno;
  ::closedir(found);
  return error;
}

int renameNoReplace(const Folder& folder, const std::string& from, const std::string& to) {
  const int fd = folder.descriptor();
  if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename without replacing (some network ones):
  // look first. Another program could take the name between the look and the
  // rename; where the name is a fresh private one, nobody else uses it.
  struct stat info {};
  if (::fstatat(fd, to.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const Folder& folder, const std::string& name) {
  return ::unlinkat(folder.descriptor(), name.c_str(), 0) == 0 ? 0 : errno;
}

std::optional<std::string> linkTarget(const Folder& folder, const std::string& name) {
  std::string target(4096, '\0');
  const ssize_t length =
      ::readlinkat(folder.descriptor(), name.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(length));
  return target;
}

bool isReadOnly(const Folder& folder, const std::string& name, const FileStatus& status) {
  return (status.mode & S_IWUSR) == 0 ||
         ::faccessat(folder.descriptor(), name.c_str(), W_OK, 0) != 0;
}

namespace {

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

// Why a file may not be replaced: it is no plain file that may be written
// (a symbolic link is never followed, a read-only file is refused even when
// the system would let its user write it), or it is the file named
// neverWrite. 0 when it may.
int refusal(const fs::path& name, const struct stat& info, const std::string& neverWrite) {
  if (S_ISLNK(info.st_mode)) return ELOOP;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  if (isReadOnly(Folder(), name.native(), statusOfStat(info))) return EACCES;
  struct stat searched {};
  if (!neverWrite.empty() && ::stat(neverWrite.c_str(), &searched) == 0 &&
      searched.st_dev == info.st_dev && searched.st_ino == info.st_ino) {
    return EPERM;
  }
  return 0;
}

// The target as the save found it before writing. An existing one is held
// open (a descriptor that only names it) until the save is done, so that its
// inode cannot be freed and given to another file meanwhile: a file found
// with the same device and inode later is this very file.
struct CheckedTarget {
  CheckedTarget() = default;
  ~CheckedTarget() {
    if (held >= 0) ::close(held);
  }
  CheckedTarget(const CheckedTarget&) = delete;
  CheckedTarget& operator=(const CheckedTarget&) = delete;

  int errorNumber = 0;
  bool exists = false;
  int held = -1;
  struct stat info {};
};

void checkTarget(const fs::path& target, const std::string& neverWrite, CheckedTarget& checked) {
  checked.held = ::open(target.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  if (checked.held < 0) {
    if (errno != ENOENT) checked.errorNumber = errno;
    return;
  }
  if (::fstat(checked.held, &checked.info) != 0) {
    checked.errorNumber = errno;
    return;
  }
  checked.exists = true;
  checked.errorNumber = refusal(target, checked.info, neverWrite);
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Gives the written file the target's name where there was none. A file that
// took the name meanwhile was never checked, so it is never replaced.
int placeNew(const fs::path& temporary, const fs::path& target) {
  const int error = renameNoReplace(Folder(), temporary.native(), target.native());
  if (error != 0) ::unlink(temporary.c_str());
  return error;
}

// Swaps the written file in for the checked target in one step, then looks
// at what it displaced, which now has the temporary name: only the file that
// was checked, still a plain file that may be written and not the file named
// neverWrite, may go. Anything else (the target made read-only, replaced by a
// link or by another file while the copy was written) is swapped back and the
// save fails.
int exchangeChecked(const fs::path& temporary, const fs::path& target, const CheckedTarget& checked,
                    const std::string& neverWrite) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) != 0) {
    if (errno == ENOENT) return placeNew(temporary, target);  // the target went meanwhile
    if (errno != EINVAL && errno != ENOSYS) {
      const int error = errno;
      ::unlink(temporary.c_str());
      return error;
    }
    // A file system that cannot exchange two names (some network ones): look
    // again and rename over the target. Another program could still change
    // the target between this look and the rename.
    CheckedTarget now;
    checkTarget(target, neverWrite, now);
    int error = now.errorNumber;
    if (error == 0 && (!now.exists || !sameFile(now.info, checked.info))) error = EBUSY;
    if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0) ::unlink(temporary.c_str());
    return error;
  }
  struct stat displaced {};
  int error = ::lstat(temporary.c_str(), &displaced) == 0 ? 0 : errno;
  if (error == 0) error = refusal(temporary, displaced, neverWrite);
  if (error == 0 && !sameFile(displaced, checked.info)) error = EBUSY;
  if (error == 0) {
    ::unlink(temporary.c_str());
    return 0;
  }
  // When even the swap back fails, the displaced file keeps the temporary
  // name rather than be removed unchecked.
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
    ::unlink(temporary.c_str());
  }
  return error;
}

// A fresh file in the folder under a name of temporaryName's, open for
// writing and locked (flock) until it is closed, so that removeAbandonedFile
// leaves it alone while its writer lives. It is made unnamed and locked
// before it gets its name, so that nobody ever finds it unlocked while it is
// written; where that cannot be done (no O_TMPFILE, or no /proc to name it
// by), it is created by its name and locked at once. A descriptor, or -1 and
// the error in errorNumber.
int createHeldFile(const fs::path& folder,
                   const std::function<std::string(int attempt)>& temporaryName,
                   fs::path& temporary, int& errorNumber) {
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd >= 0) {
    ::flock(fd, LOCK_EX);
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
      temporary = folder / temporaryName(attempt);
      if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, temporary.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return fd;
      }
      if (errno != EEXIST) break;
    }
    errorNumber = errno;
    ::close(fd);
    if (errorNumber == EEXIST) return -1;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    temporary = folder / temporaryName(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::flock(fd, LOCK_EX);
      return fd;
    }
    if (errno != EEXIST) break;
  }
  errorNumber = errno;
  return -1;
}

}  // namespace

// The bytes are flushed to the disk before the new file takes the name: the
// old content is replaced only by a whole new one, and a file the old name
// was a hard link of is never written.
int replaceFile(const fs::path& target, const std::string& bytes, const std::string& neverWrite,
                const std::function<std::string(int attempt)>& temporaryName,
                const std::function<void()>& beforeExchange) {
  CheckedTarget checked;
  checkTarget(target, neverWrite, checked);
  if (checked.errorNumber != 0) return checked.errorNumber;
  fs::path temporary;
  int createError = 0;
  const int fd = createHeldFile(target.parent_path(), temporaryName, temporary, createError);
  if (fd < 0) return createError;
  const auto fail = [&](int errorNumber) {
    ::unlink(temporary.c_str());
    ::close(fd);
    return errorNumber;
  };
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR) continue;
      return fail(errno);
    }
    written += static_cast<std::size_t>(done);
  }
  // The new file keeps the permissions its user gave the one it replaces.
  if (checked.exists) ::fchmod(fd, checked.info.st_mode & 07777);
  if (::fsync(fd) != 0) return fail(errno);
  if (beforeExchange) beforeExchange();
  // The lock is let go only once the temporary name no longer holds the new
  // file.
  const int placed = checked.exists ? exchangeChecked(temporary, target, checked, neverWrite)
                                    : placeNew(temporary, target);
  ::close(fd);
  return placed;
}

// A file's writer holds its lock as long as it lives: whoever can take the
// lock without waiting knows the writer is gone, whatever became of its
// process number.
int removeAbandonedFile(const fs::path& path) {
  const int flags = O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
  int fd = ::open(path.c_str(), O_RDONLY | flags);
  if (fd < 0 && errno == EACCES) fd = ::open(path.c_str(), O_WRONLY | flags);
  if (fd < 0) return errno;
  const auto removal = [&] {
    struct stat opened {};
    if (::fstat(fd, &opened) != 0) return errno;
    if (!S_ISREG(opened.st_mode)) return EINVAL;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return errno;  // a writer holds it
    struct stat named {};
    if (::lstat(path.c_str(), &named) != 0) return errno;
    if (!sameFile(named, opened)) return EBUSY;  // the name went to another file meanwhile
    return ::unlink(path.c_str()) == 0 ? 0 : errno;
  };
  const int error = removal();
  ::close(fd);
  return error;
}

fs::path userStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  if (state && *state == '/') return fs::path(state);
  return homeFolder() / ".local" / "state";
}

int openForAppending(const fs::path& file, int& descriptor) {
  descriptor = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  return descriptor >= 0 ? 0 : errno;
}

int writeAll(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t done = ::write(descriptor, bytes.data(), bytes.size());
    if (done < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    bytes.remove_prefix(static_cast<std::size_t>(done));
  }
  return 0;
}

int syncToDisk(int descriptor) { return ::fdatasync(descriptor) == 0 ? 0 : errno; }

// flock: the lock belongs to the open file, so the system drops it when the
// process ends, and a second open in the same process conflicts with it too.
int holdLock(const fs::path& file, int& descriptor) {
  descriptor = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (descriptor < 0) return errno;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return 0;
  const int error = errno;
  ::close(descriptor);
  descriptor = -1;
  return error;
}

bool lockIsHeld(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK;
  ::close(fd);
  return held;
}

std::vector<FileStatus> linkChain(const Folder& folder, const std::string& name,
                                  std::size_t longest) {
  std::vector<FileStatus> chain;
  int base = folder.descriptor();  // where `path` counts from
  int opened = -1;                 // the folder of the last step, when one was opened
  std::string path = name;
  while (chain.size() < longest) {
    // The last part of the path is looked up in the folder the rest of it
    // leads to, through links as the system goes.
    const std::size_t slash = path.rfind('/');
    int parent = base;
    int parentOpened = -1;
    if (slash != std::string::npos) {
      const std::string folderPart = slash == 0 ? "/" : path.substr(0, slash);
      parentOpened = ::openat(base, folderPart.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (parentOpened < 0) break;
      parent = parentOpened;
    }
    const std::string leaf = slash == std::string::npos ? path : path.substr(slash + 1);
    struct stat info {};
    const bool found =
        !leaf.empty() && ::fstatat(parent, leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
    std::string target(4096, '\0');
    ssize_t length = -1;
    if (found) {
      chain.push_back(statusOfStat(info));
      if (S_ISLNK(info.st_mode))
        length = ::readlinkat(parent, leaf.c_str(), target.data(), target.size());
    }
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
      if (parentOpened >= 0) ::close(parentOpened);
      break;
    }
    target.resize(static_cast<std::size_t>(length));
    // The next step counts from the folder this link stands in.
    if (parentOpened >= 0) {
      if (opened >= 0) ::close(opened);
      opened = parentOpened;
    }
    base = parent;
    path = std::move(target);
  }
  if (opened >= 0) ::close(opened);
  return chain;
}

// "Operation not supported": what reading a FIFO, socket or device as a text
// file is, and it reads well after the file's name.
const int kNotARegularFile = EOPNOTSUPP;

// Never waits: O_NONBLOCK lets a FIFO that nobody writes open at once (the
// regular-file check then refuses it); O_NOCTTY keeps a terminal from
// becoming the program's. O_NOATIME spares the file system a write of the
// file's access time for every file read (a journal entry each on a disk);
// the system allows it only for the files the user owns, so a refusal opens
// the file again without it, and after one refusal no other file asks.
int openForReading(const Folder& folder, const std::string& name, bool followLinks,
                   int& errorNumber) {
  static std::atomic<bool> noAccessTimeRefused{false};
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
  int fd = -1;
  if (!noAccessTimeRefused.load(std::memory_order_relaxed)) {
    fd = ::openat(folder.descriptor(), name.c_str(), flags | O_NOATIME);
    if (fd >= 0 || errno != EPERM) {
      errorNumber = fd < 0 ? errno : 0;
      return fd;
    }
    noAccessTimeRefused.store(true, std::memory_order_relaxed);
  }
  fd = ::openat(folder.descriptor(), name.c_str(), flags);
  errorNumber = fd < 0 ? errno : 0;
  return fd;
}

void closeDescriptor(int descriptor) { ::close(descriptor); }

// The lease is broken by a writer's open, which then waits; the holder would
// be sent SIGIO, which ends a process that does not expect it, so the lease
// names no owner to send it to.
int keepWritersOut(int descriptor) {
  if (::fcntl(descriptor, F_SETLEASE, F_RDLCK) != 0) return errno;
  ::fcntl(descriptor, F_SETOWN, 0);
  return 0;
}

long long readAt(int descriptor, char* into, std::size_t count, std::size_t offset) {
  return ::pread(descriptor, into, count, static_cast<off_t>(offset));
}

bool isRegularFile(int /*descriptor*/, const FileStatus& status) { return S_ISREG(status.mode); }

bool isFolder(const FileStatus& status) { return S_ISDIR(status.mode); }

bool statusOfDescriptor(int descriptor, FileStatus& status) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return false;
  status = statusOfStat(info);
  return true;
}

bool statusOfName(const Folder& folder, const std::string& name, bool followLinks,
                  FileStatus& status) {
  struct stat info {};
  if (::fstatat(folder.descriptor(), name.c_str(), &info, followLinks ? 0 : AT_SYMLINK_NOFOLLOW) !=
      0) {
    return false;
  }
  status = statusOfStat(info);
  return true;
}

bool isLinkStatus(const FileStatus& status) { return S_ISLNK(status.mode); }

bool statusOfFolder(const Folder& folder, FileStatus& status) {
  return statusOfDescriptor(folder.descriptor(), status);
}

std::int64_t fileClockNowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

unsigned usableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1u, static_cast<unsigned>(CPU_COUNT(&set)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// Deletions here go by rename (see set_aside.h): nothing is held to be
// deleted.
int openForDeletion(const Folder& /*folder*/, const std::string& /*name*/, int& descriptor) {
  descriptor = -1;
  return ENOSYS;
}

int deleteWhenClosed(int /*descriptor*/) { return ENOSYS; }

long processId() {
  static const long process = static_cast<long>(::getpid());
  return process;
}

bool processRuns(long process) {
  return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

}  // namespace toolkit::platform

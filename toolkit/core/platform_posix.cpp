// The platform's calls on Linux and other POSIX systems.
#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#include "toolkit/core/device_label_name.h"
#include "toolkit/core/display_text.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/rename_by_link.h"

namespace fs = std::filesystem;

namespace toolkit::platform {

bool isPathSeparator(char byte) { return byte == '/'; }

std::string nameBytes(const fs::path& path) { return path.filename().native(); }

fs::path pathOf(const QString& text) { return fs::path(QFile::encodeName(text).toStdString()); }

fs::path pathOfBytes(const std::string& bytes) { return fs::path(bytes); }

std::string bytesOf(const fs::path& path) { return path.native(); }

std::vector<Drive> drives() { return {}; }

std::string driveLabel(char) { return {}; }

std::string driveNetworkPath(char) { return {}; }

std::string mountTableText() {
  // A file of the kernel's: reading it asks no mounted file system.
  const int descriptor = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {};
  std::string text;
  char buffer[8192];
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, std::size_t(count));
  }
  ::close(descriptor);
  return text;
}

std::string deviceLabel(const std::string& source) {
  // Any other source names a path on some mounted file system, or none.
  if (!source.starts_with("/dev/")) return {};
  char device[PATH_MAX];
  if (!::realpath(source.c_str(), device)) return {};
  static constexpr char kLinks[] = "/dev/disk/by-label";
  DIR* links = ::opendir(kLinks);
  if (!links) return {};
  std::string label;
  while (const dirent* entry = ::readdir(links)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    char target[PATH_MAX];
    const std::string link = std::string(kLinks) + '/' + name;
    if (::realpath(link.c_str(), target) && std::strcmp(target, device) == 0) {
      label = labelOfLinkName(name);
      break;
    }
  }
  ::closedir(links);
  return label;
}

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

std::vector<std::string> programArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

int enterFolder(const fs::path& folder) { return ::chdir(folder.c_str()) == 0 ? 0 : errno; }

fs::path currentFolder() {
  std::error_code error;
  fs::path folder = fs::current_path(error);
  return error ? fs::path() : folder;
}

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
  // A file system that cannot rename without replacing (FUSE volumes, some
  // network ones). A look at `to` before a rename would let a file saved
  // under it in between be replaced: a hard link never replaces anything.
  const int error = renameByLink(systemLinkRenameCalls(), folder, from, to);
  if (error == 0) {
    // FUSE keeps the new name's status as the link left it, before the old
    // name went; asked anew once, every later look sees the file as it is.
    struct statx fresh {};
    ::statx(fd, to.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh);
  }
  return error;
}

int renameToFreshName(const Folder& folder, const std::string& from, const std::string& to) {
  const int error = renameNoReplace(folder, from, to);
  if (error != EPERM && error != EINVAL && error != ENOSYS && error != EOPNOTSUPP) return error;
  const int fd = folder.descriptor();
  struct stat taken {};
  if (::fstatat(fd, to.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? 0 : errno;
}

int removeFile(const Folder& folder, const std::string& name) {
  return ::unlinkat(folder.descriptor(), name.c_str(), 0) == 0 ? 0 : errno;
}

RenameRefusal renameRefusal(const Folder& folder) {
  RenameRefusal refusal;
  if (::faccessat(folder.descriptor(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    refusal.folderError = errno;
    return refusal;
  }
  // In a sticky folder (/tmp, a shared folder) only the owner of the file or
  // of the folder may rename it.
  struct stat inFolder {};
  const uid_t user = ::geteuid();
  refusal.othersFilesRefused = ::fstat(folder.descriptor(), &inFolder) == 0 &&
                               (inFolder.st_mode & S_ISVTX) != 0 && user != 0 &&
                               inFolder.st_uid != user;
  return refusal;
}

int RenameRefusal::of(const FileStatus& file) const {
  if (folderError != 0) return folderError;
  return othersFilesRefused && file.owner != ::geteuid() ? EPERM : 0;
}

void letWritersIn(int descriptor) { ::fcntl(descriptor, F_SETLEASE, F_UNLCK); }

std::size_t openFilesAllowed() {
  static const std::size_t allowed = [] {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0) return std::size_t{0};
    if (limit.rlim_cur < limit.rlim_max) {
      struct rlimit raised = limit;
      raised.rlim_cur = limit.rlim_max;
      if (::setrlimit(RLIMIT_NOFILE, &raised) == 0) limit = raised;
    }
    // The table of open files grows once now, to what may be held: grown
    // step by step while other threads run, each step waits for them all.
    const std::size_t most = static_cast<std::size_t>(limit.rlim_cur);
    const int spare = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    if (spare >= 0) {
      const int top = static_cast<int>(std::min<std::size_t>(most, std::size_t{1} << 17) - 1);
      if (top > spare && ::dup2(spare, top) == top) ::close(top);
      ::close(spare);
    }
    return most;
  }();
  return allowed;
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
  status.owner = static_cast<std::uint32_t>(info.st_uid);
  return status;
}

bool sameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

// O_PATH: the descriptor only names the file, whatever its permissions, and
// a FIFO is not opened as one.
int holdName(const Folder& folder, const std::string& name, int& descriptor) {
  descriptor = ::openat(folder.descriptor(), name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
  return descriptor >= 0 ? 0 : errno;
}

// Through /proc: a link of the descriptor itself needs a privilege
// (AT_EMPTY_PATH), one of its /proc name does not.
int linkHeldFile(int descriptor, const Folder& folder, const std::string& name) {
  const std::string self = "/proc/self/fd/" + std::to_string(descriptor);
  return ::linkat(AT_FDCWD, self.c_str(), folder.descriptor(), name.c_str(), AT_SYMLINK_FOLLOW) == 0
             ? 0
             : errno;
}

int renameOverPrivateName(const Folder& folder, const std::string& from, const std::string& to) {
  const int fd = folder.descriptor();
  return ::renameat(fd, from.c_str(), fd, to.c_str()) == 0 ? 0 : errno;
}

// The file is locked (flock) until it is closed, so that removeAbandonedFile
// leaves it alone while its writer lives. It is made unnamed and locked
// before it gets its name, so that nobody ever finds it unlocked; where that
// cannot be done (no O_TMPFILE, or no /proc to name it by), it is created by
// its name and locked at once.
int createHeldFile(const Folder& folder,
                   const std::function<std::string(int attempt)>& temporaryName, std::string& name,
                   int& descriptor) {
  const int at = folder.descriptor();
  descriptor = ::openat(at, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  int error = 0;
  if (descriptor >= 0) {
    ::flock(descriptor, LOCK_EX);
    for (int attempt = 0; attempt < 100; ++attempt) {
      name = temporaryName(attempt);
      error = linkHeldFile(descriptor, folder, name);
      if (error != EEXIST) break;
    }
    if (error == 0) return 0;
    ::close(descriptor);
    descriptor = -1;
    if (error == EEXIST) return error;
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(attempt);
    descriptor = ::openat(at, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (descriptor >= 0) {
      ::flock(descriptor, LOCK_EX);
      return 0;
    }
    if (errno != EEXIST) break;
  }
  return errno;
}

void keepPermissions(int descriptor, const FileStatus& of) {
  ::fchmod(descriptor, of.mode & 07777);
}

int letGoForRenaming(int& /*descriptor*/) { return 0; }

int swapIn(const Folder& folder, const std::string& replacement, const std::string& target,
           const std::function<std::string(int attempt)>& /*freshName*/, std::string& displaced) {
  const int fd = folder.descriptor();
  if (::renameat2(fd, replacement.c_str(), fd, target.c_str(), RENAME_EXCHANGE) != 0) return errno;
  displaced = replacement;
  return 0;
}

int swapBack(const Folder& folder, const std::string& target, const std::string& displaced,
             const std::function<std::string(int attempt)>& /*freshName*/, std::string& replaced) {
  const int fd = folder.descriptor();
  if (::renameat2(fd, displaced.c_str(), fd, target.c_str(), RENAME_EXCHANGE) != 0) return errno;
  replaced = displaced;
  return 0;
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

namespace {

// Whether the opened file is one the program may keep its records in: a
// regular file of the user's own (a FIFO would block every write, a device
// would swallow them, another user's file is not ours to write). 0 or the
// error it is refused with.
int ownRegularFile(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return kNotARegularFile;
  if (info.st_uid != ::geteuid()) return EPERM;
  return 0;
}

// Opens the file with the flags and keeps it only when ownRegularFile() says
// so; O_NOFOLLOW refuses a symbolic link, O_NONBLOCK keeps a FIFO from
// waiting for its other end.
int openOwnFile(const fs::path& file, int flags, int& descriptor) {
  descriptor = ::open(file.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
  if (descriptor < 0) return errno;
  if (const int error = ownRegularFile(descriptor); error != 0) {
    ::close(descriptor);
    descriptor = -1;
    return error;
  }
  // Writes and reads of a regular file never wait for a reader anyway, but
  // the descriptor is left as any other.
  ::fcntl(descriptor, F_SETFL, ::fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
  return 0;
}

}  // namespace

int openForAppending(const fs::path& file, int& descriptor) {
  return openOwnFile(file, O_WRONLY | O_APPEND | O_CREAT, descriptor);
}

int openOwnFileForReading(const fs::path& file, int& descriptor) {
  return openOwnFile(file, O_RDONLY, descriptor);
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

int syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  return error;
}

// flock: the lock belongs to the open file, so the system drops it when the
// process ends, and a second open in the same process conflicts with it too.
int holdLock(const fs::path& file, int& descriptor) {
  if (const int error = openOwnFile(file, O_RDWR | O_CREAT, descriptor); error != 0) return error;
  if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) return 0;
  const int error = errno;
  ::close(descriptor);
  descriptor = -1;
  return error;
}

LockState lockState(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return errno == ENOENT ? LockState::kMissing : LockState::kUnknown;
  LockState state = LockState::kFree;
  if (ownRegularFile(fd) != 0) {
    state = LockState::kUnknown;
  } else if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    state = errno == EWOULDBLOCK ? LockState::kHeld : LockState::kUnknown;
  }
  ::close(fd);
  return state;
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
                   int& errorNumber, bool /*othersMayWrite: nothing keeps writers out here*/) {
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
  // Taking the lease names this process its owner: a break must not end it.
  // Where SIGIO was ours to ignore, it is; else F_SETOWN clears the owner
  // again at once.
  static const bool ignored = [] {
    struct sigaction now {};
    if (::sigaction(SIGIO, nullptr, &now) != 0) return false;
    if (now.sa_handler == SIG_IGN) return true;
    return now.sa_handler == SIG_DFL && ::signal(SIGIO, SIG_IGN) != SIG_ERR;
  }();
  if (::fcntl(descriptor, F_SETLEASE, F_RDLCK) != 0) return errno;
  if (!ignored) ::fcntl(descriptor, F_SETOWN, 0);
  return 0;
}

// A lease being broken reads as the kind it is to become.
bool writersStillOut(int descriptor) { return ::fcntl(descriptor, F_GETLEASE) == F_RDLCK; }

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

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

#include "toolkit/core/folder.h"
#include "toolkit/core/system/files.h"

namespace toolkit::platform {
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

}  // namespace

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

bool statusOfFolder(const Folder& folder, FileStatus& status) {
  return statusOfDescriptor(folder.descriptor(), status);
}

bool isRegularFile(int /*descriptor*/, const FileStatus& status) { return S_ISREG(status.mode); }

bool isFolder(const FileStatus& status) { return S_ISDIR(status.mode); }

bool isLinkStatus(const FileStatus& status) { return S_ISLNK(status.mode); }

bool isReadOnly(const Folder& folder, const std::string& name, const FileStatus& status) {
  return (status.mode & S_IWUSR) == 0 ||
         ::faccessat(folder.descriptor(), name.c_str(), W_OK, 0) != 0;
}

std::int64_t fileClockNowNs() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return nanoseconds(now);
}

std::optional<std::string> linkTarget(const Folder& folder, const std::string& name) {
  std::string target(4096, '\0');
  const ssize_t length =
      ::readlinkat(folder.descriptor(), name.c_str(), target.data(), target.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) return std::nullopt;
  target.resize(static_cast<std::size_t>(length));
  return target;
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

// Never waits: O_NONBLOCK lets a FIFO that nobody writes open at once (the
// regular-file check then refuses it); O_NOCTTY keeps a terminal from
// becoming the program's. O_NOATIME spares the file system a write of the
// file's access time for every file read (a journal entry each on a disk);
// the system allows it only for the files the user owns, so a refusal opens
// the file again without it, and after one refusal no other file asks.
SystemError openForReading(const Folder& folder, const std::string& name, bool followLinks,
                           int& descriptor,
                           bool /*othersMayWrite: nothing keeps writers out here*/) {
  static std::atomic<bool> noAccessTimeRefused{false};
  const int flags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | (followLinks ? 0 : O_NOFOLLOW);
  if (!noAccessTimeRefused.load(std::memory_order_relaxed)) {
    descriptor = ::openat(folder.descriptor(), name.c_str(), flags | O_NOATIME);
    if (descriptor >= 0) return {};
    if (errno != EPERM) return SystemError::last();
    noAccessTimeRefused.store(true, std::memory_order_relaxed);
  }
  descriptor = ::openat(folder.descriptor(), name.c_str(), flags);
  return SystemError::lastUnless(descriptor >= 0);
}

SystemError readAt(int descriptor, char* into, std::size_t count, std::size_t offset,
                   std::size_t& read) {
  for (;;) {
    const ssize_t got = ::pread(descriptor, into, count, static_cast<off_t>(offset));
    if (got >= 0) {
      read = static_cast<std::size_t>(got);
      return {};
    }
    if (errno != EINTR) return SystemError::last();
  }
}

void closeDescriptor(int descriptor) { ::close(descriptor); }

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

}  // namespace toolkit::platform

/*
 * Runs bindfs as a child process that shows `under`/files at `under`/volume, and ends it with the
 * object. The constructor enters the private mount namespace before it forks, so that the child
 * mounts inside it, then polls until the volume appears, the child ends or time runs out. A
 * failure leaves its reason in whyNot_, while bindfs_ tells the destructor whether a child is left
 * to unmount and reap.
 */
#include "testing/core/volume_without_rename_flags.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace {

constexpr auto kLongestWait = std::chrono::seconds(20);

// Enters a mount namespace of the process's own, once; its mounts propagate
// nowhere. Empty, or why it could not.
const std::string& enterPrivateMounts() {
  // The static runs this on the first call alone: later volumes share the namespace, or the same
  // refusal.
  static const std::string whyNot = []() -> std::string {
    if (::unshare(CLONE_NEWNS) != 0) {
      return std::string("no mount namespace of its own (") + std::strerror(errno) +
             "): mounting needs root";
    }
    // A new namespace keeps the old one's propagation: where "/" is shared, mounts made here would
    // otherwise still show outside.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
      return std::string("mounts cannot be made private (") + std::strerror(errno) + ")";
    }
    return {};
  }();
  return whyNot;
}

// Reaps the child once it has ended, so a process yields true just once; while it runs, waitpid
// gives 0.
bool exited(pid_t process, int& status) { return ::waitpid(process, &status, WNOHANG) == process; }

}  // namespace

VolumeWithoutRenameFlags::VolumeWithoutRenameFlags(const std::filesystem::path& under)
    : path_(under / "volume") {
  const std::filesystem::path files = under / "files";
  std::filesystem::create_directory(files);
  std::filesystem::create_directory(path_);
  whyNot_ = enterPrivateMounts();
  if (!whyNot_.empty()) return;
  // Taken before the fork, because the mount is recognised by the change of st_dev.
  struct stat before {};
  ::stat(path_.c_str(), &before);
  bindfs_ = ::fork();
  if (bindfs_ == 0) {
    // Should the test end without unmounting, bindfs ends with it.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    ::execlp("bindfs", "bindfs", "-f", "--no-allow-other", files.c_str(), path_.c_str(), nullptr);
    ::_exit(127);
  }
  if (bindfs_ < 0) {
    whyNot_ = std::string("cannot start bindfs: ") + std::strerror(errno);
    return;
  }
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  while (true) {
    struct stat now {};
    if (::stat(path_.c_str(), &now) == 0 && now.st_dev != before.st_dev) return;
    int status = 0;
    if (exited(bindfs_, status)) {
      // Already reaped, so the destructor must not wait for it. After the timeout below the pid
      // stays, and the destructor still ends the child.
      bindfs_ = -1;
      whyNot_ = WIFEXITED(status) && WEXITSTATUS(status) == 127
                    ? "bindfs is not installed"
                    : "bindfs could not mount (exit status " + std::to_string(status) + ")";
      return;
    }
    if (std::chrono::steady_clock::now() > deadline) {
      whyNot_ = "bindfs did not mount within 20 s";
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// Unmounted, bindfs ends on its own; one that does not is ended.
VolumeWithoutRenameFlags::~VolumeWithoutRenameFlags() {
  if (bindfs_ <= 0) return;
  // A current directory inside (a file list was read there) would keep the
  // volume in use.
  std::error_code error;
  const auto inside = std::filesystem::relative(std::filesystem::current_path(error), path_, error);
  // With the volume at /t/volume, a current directory of /t/volume/sub gives "sub" and the volume
  // itself ".", both inside; /t gives "..".
  if (!error && !inside.empty() && *inside.begin() != "..") {
    std::filesystem::current_path(path_.parent_path(), error);
  }
  ::umount2(path_.c_str(), MNT_DETACH);
  const auto deadline = std::chrono::steady_clock::now() + kLongestWait;
  int status = 0;
  while (!exited(bindfs_, status)) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(bindfs_, SIGKILL);
      ::waitpid(bindfs_, &status, 0);
      return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

bool VolumeWithoutRenameFlags::refusesRenameFlags() const {
  const std::filesystem::path a = path_ / ".probe-a";
  const std::filesystem::path b = path_ / ".probe-b";
  std::ofstream(a) << "a";
  std::ofstream(b) << "b";
  // A refused rename leaves `a` in place for the second probe. RENAME_EXCHANGE needs both names to
  // exist, hence `b`; an error other than EINVAL is no refusal.
  const auto refused = [&](const std::filesystem::path& to, unsigned flag) {
    return ::renameat2(AT_FDCWD, a.c_str(), AT_FDCWD, to.c_str(), flag) != 0 && errno == EINVAL;
  };
  // A name that is taken fails with EEXIST before the file system is asked.
  const bool both = refused(path_ / ".probe-free", RENAME_NOREPLACE) && refused(b, RENAME_EXCHANGE);
  std::filesystem::remove(a);
  std::filesystem::remove(b);
  return both;
}

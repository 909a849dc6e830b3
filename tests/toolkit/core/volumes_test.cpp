#include "toolkit/core/volumes.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "testing/core/temp_folder.h"
#include "toolkit/core/mount_table.h"
#include "toolkit/core/system/drives.h"

namespace fs = std::filesystem;
using toolkit::Volume;

// Roots are compared by whole components, not as text: /mnt/a begins the text /mnt/abc, yet that
// path falls back to the root volume. Dots are resolved before matching, so /mnt/a/../ab/x counts
// as /mnt/ab/x and belongs to /mnt/ab.
TEST(VolumeRootOf, FindsTheLongestRootByWholeComponents) {
  const std::vector<Volume> volumes = {{"/", ""}, {"/mnt/a", ""}, {"/mnt/ab", ""}};
  const struct {
    const char* path;
    const char* root;
  } cases[] = {
      {"/", "/"},
      {"/home/user", "/"},
      {"/mnt/a", "/mnt/a"},
      {"/mnt/a/x/y", "/mnt/a"},
      {"/mnt/ab/x", "/mnt/ab"},
      {"/mnt/abc", "/"},
      {"/mnt/a/../ab/x", "/mnt/ab"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::volumeRootOf(c.path, volumes), fs::path(c.root)) << c.path;
  }
}

TEST(NormalFolderPath, DropsDotsAndTrailingSeparators) {
  EXPECT_EQ(toolkit::normalFolderPath("/a/b/"), fs::path("/a/b"));
  EXPECT_EQ(toolkit::normalFolderPath("/a/./b/../c"), fs::path("/a/c"));
  EXPECT_EQ(toolkit::normalFolderPath("/"), fs::path("/"));
  // A relative name is taken from the current folder, so the result is absolute even for a folder
  // that need not exist.
  EXPECT_EQ(toolkit::normalFolderPath("x"), fs::current_path() / "x");
}

TEST(MountedVolumes, RootFirstThenBrowsableFoldersInOrder) {
  const auto volumes = toolkit::mountedVolumes();
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front().root, fs::path("/"));
  for (std::size_t i = 1; i < volumes.size(); ++i) {
    const auto& root = volumes[i].root;
    EXPECT_NE(root, fs::path("/"));
    // The order is checked from the second folder after the root on. The comparison is strict, so
    // the same root listed twice would fail too.
    if (i > 1) {
      EXPECT_LT(volumes[i - 1].root.native(), root.native());
    }
    for (const char* system : {"/proc", "/sys", "/dev"}) {
      EXPECT_FALSE(toolkit::isWithinFolder(root, system)) << root;
    }
    EXPECT_TRUE(fs::is_directory(root)) << root;
  }
}

TEST(BrowsableVolumes, KeepUserMountsAfterTheRootAndLeaveSystemMountsOut) {
  using toolkit::Mount;
  // The root comes as a separate argument. Its label "system" must win over the label "disk" that
  // the list gives for the same folder, and the root must appear once.
  const Mount rootMount{"/", "overlay", "system", true, true};
  // The file system type alone does not decide: tmpfs is dropped at /tmp and /dev/shm but kept at
  // /mnt/ram. The rows with one flag false, /etc/hosts and /mnt/cd, are left out. For the two
  // mounts at /media/usb the later one wins, hence the label "new", and /data/./ comes out as
  // /data.
  const std::vector<Mount> mounts = {
      {"/", "ext4", "disk", true, true},
      {"/proc", "proc", "", true, true},
      {"/sys/fs/cgroup", "cgroup2", "", true, true},
      {"/dev/shm", "tmpfs", "", true, true},
      {"/run/user/1000", "tmpfs", "", true, true},
      {"/snap/core/1", "squashfs", "", true, true},
      {"/tmp", "tmpfs", "", true, true},
      {"/media/usb", "vfat", "old", true, true},
      {"/mnt/ram", "tmpfs", "ram", true, true},
      {"/run/media/user/stick", "exfat", "STICK", true, true},
      {"/home", "ext4", "home", true, true},
      {"/etc/hosts", "ext4", "", true, false},
      {"/mnt/cd", "iso9660", "cd", false, true},
      {"/data/./", "xfs", "data", true, true},
      {"/media/usb", "vfat", "new", true, true},
  };
  const std::vector<Volume> volumes = toolkit::browsableVolumes(rootMount, mounts);
  std::vector<std::pair<std::string, std::string>> shown;
  for (const auto& volume : volumes) shown.emplace_back(volume.root.native(), volume.label);
  // After the root the folders are sorted by path, not kept in the order of the mount list.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"/", "system"},       {"/data", "data"},   {"/home", "home"},
      {"/media/usb", "new"}, {"/mnt/ram", "ram"}, {"/run/media/user/stick", "STICK"},
  };
  EXPECT_EQ(shown, expected);
}

namespace {

// The child's report to the test, a line at a time.
struct Report {
  int pipe;

  void say(const std::string& line) const {
    const std::string text = line + '\n';
    if (::write(pipe, text.data(), text.size()) != ssize_t(text.size())) ::_exit(1);
  }
  [[noreturn]] void skip(const std::string& why) const {
    say("skip " + why);
    ::_exit(0);
  }
};

// bindfs in the foreground, which dies with the process that starts it.
pid_t startBindfs(const fs::path& source, const fs::path& folder) {
  const pid_t parent = ::getpid();
  const pid_t daemon = ::fork();
  if (daemon != 0) return daemon;
  if (::prctl(PR_SET_PDEATHSIG, SIGKILL) != 0 || ::getppid() != parent) ::_exit(1);
  // No cached attributes: every look at the volume asks the daemon.
  ::execlp("bindfs", "bindfs", "-f", "-o", "attr_timeout=0,entry_timeout=0", source.c_str(),
           folder.c_str(), static_cast<char*>(nullptr));
  ::_exit(127);
}

// Whether the folder shows in the mount table before its daemon gives up.
bool mounted(const fs::path& folder, pid_t daemon) {
  for (int attempt = 0; attempt < 1000; ++attempt) {
    for (const auto& entry : toolkit::parseMountTable(toolkit::platform::mountTableText())) {
      if (entry.root == folder) return true;
    }
    if (::waitpid(daemon, nullptr, WNOHANG) == daemon) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

// In a child process: a volume whose file system's daemon is stopped, in a
// mount namespace of the child's own (the machine's mounts never see it),
// beside one that answers. Lists the volumes twice, as a window's drive and
// folder lists do, and ends; the daemons die with it.
[[noreturn]] void listVolumesBesideAStoppedDaemon(const Report& report, const fs::path& source,
                                                  const fs::path& stopped,
                                                  const fs::path& answering) {
  if (::unshare(CLONE_NEWNS) != 0) {
    report.skip(std::string("no mount namespace of its own: ") + std::strerror(errno));
  }
  // Nothing mounted from here on may reach the machine's namespace.
  if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
    report.skip(std::string("its mounts cannot be made private: ") + std::strerror(errno));
  }
  const pid_t stoppedDaemon = startBindfs(source, stopped);
  const pid_t answeringDaemon = startBindfs(source, answering);
  if (!mounted(stopped, stoppedDaemon) || !mounted(answering, answeringDaemon)) {
    report.skip("bindfs could not mount (is it installed, and FUSE there?)");
  }
  int status = 0;
  if (::kill(stoppedDaemon, SIGSTOP) != 0 ||
      ::waitpid(stoppedDaemon, &status, WUNTRACED) != stoppedDaemon || !WIFSTOPPED(status)) {
    report.say("the daemon could not be stopped");
    ::_exit(1);
  }
  for (int asking = 0; asking < 2; ++asking) {
    report.say("asking");
    for (const auto& volume : toolkit::mountedVolumes())
      report.say("volume " + volume.root.string());
  }
  report.say("end");
  ::_exit(0);
}

// Everything the child wrote until it ended, or until the deadline passed.
struct ChildReport {
  std::string text;
  bool ended = false;
};

ChildReport readUntilTheChildEnds(int report, std::chrono::seconds bound) {
  ChildReport read;
  const auto deadline = std::chrono::steady_clock::now() + bound;
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return read;
    pollfd waiting{report, POLLIN, 0};
    const int ready = ::poll(&waiting, 1, int(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return read;
    char buffer[4096];
    const ssize_t count = ::read(report, buffer, sizeof buffer);
    if (count <= 0) {
      read.ended = count == 0;  // every writer has closed it: the child is gone
      return read;
    }
    read.text.append(buffer, std::size_t(count));
  }
}

}  // namespace

// A stopped FUSE daemon (a share whose server is gone acts alike) once held
// every window up for as long as it stayed stopped.
TEST(MountedVolumes, LeaveOutAVolumeThatDoesNotAnswerWithoutWaitingForIt) {
  TempFolder folder;
  const fs::path source = folder.path() / "source";
  const fs::path stopped = folder.path() / "stopped";
  const fs::path answering = folder.path() / "answering";
  for (const auto& made : {source, stopped, answering}) fs::create_directory(made);
  folder.write("source/a.txt", "a");

  int pipe[2];
  ASSERT_EQ(::pipe2(pipe, O_CLOEXEC), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipe[0]);
    listVolumesBesideAStoppedDaemon({pipe[1]}, source, stopped, answering);
  }
  ::close(pipe[1]);
  // Far beyond the second that the listing may wait: only a listing that
  // waits for the daemon, or a process that cannot end, gets here.
  const ChildReport report = readUntilTheChildEnds(pipe[0], std::chrono::seconds(30));
  ::close(pipe[0]);
  if (!report.ended) ::kill(child, SIGKILL);  // a wait for FUSE ends on SIGKILL
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(report.ended) << "the volumes were not listed within 30 s, or the process did "
                               "not end; it reported:\n"
                            << report.text;
  if (report.text.starts_with("skip ")) GTEST_SKIP() << report.text.substr(5);

  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << report.text;
  std::vector<std::vector<std::string>> askings;
  std::istringstream lines(report.text);
  bool ended = false;
  for (std::string line; std::getline(lines, line);) {
    if (line == "asking") askings.emplace_back();
    if (line.starts_with("volume ") && !askings.empty()) askings.back().push_back(line.substr(7));
    ended = ended || line == "end";
  }
  EXPECT_TRUE(ended) << report.text;
  ASSERT_EQ(askings.size(), 2u) << report.text;
  for (const auto& roots : askings) {
    ASSERT_FALSE(roots.empty());
    EXPECT_EQ(roots.front(), "/");
    EXPECT_EQ(std::count(roots.begin(), roots.end(), answering.string()), 1) << report.text;
    EXPECT_EQ(std::count(roots.begin(), roots.end(), stopped.string()), 0) << report.text;
  }
}

/*
 * Checks how a path is matched to the volume that holds it, how folder paths are brought to one
 * form, and which mounts are offered for browsing. The matching and filtering cases work on fixed
 * tables, so the machine's own mounts do not enter into them. The mountedVolumes case reads the
 * real system instead and therefore checks only rules about order and content, not particular
 * folders.
 */
#include "toolkit/core/volumes.h"

#include <gtest/gtest.h>

#include <algorithm>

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

/*
 * Checks how paths are matched to volumes and brought to one form, on fixed inputs, and then the
 * volumes of the machine it runs on, where only properties that hold for any set of mounts can be
 * tested.
 */
#include "toolkit/widgets/volumes.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace fs = std::filesystem;
using toolkit::Volume;

TEST(VolumeRootOf, FindsTheLongestRootByWholeComponents) {
  // One root begins with the other's characters, so /mnt/abc must fall back to / and the path with
  // .. must be resolved before it is matched.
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
  EXPECT_EQ(toolkit::normalFolderPath("x"), fs::current_path() / "x");
}

TEST(MountedVolumes, RootFirstThenBrowsableFoldersInOrder) {
  const auto volumes = toolkit::mountedVolumes();
  ASSERT_FALSE(volumes.empty());
  EXPECT_EQ(volumes.front().root, fs::path("/"));
  for (std::size_t i = 1; i < volumes.size(); ++i) {
    const auto& root = volumes[i].root;
    EXPECT_NE(root, fs::path("/"));
    // The order is checked from the second folder on; strictly rising paths also rule out a root
    // listed twice.
    if (i > 1) {
      EXPECT_LT(volumes[i - 1].root.native(), root.native());
    }
    for (const char* system : {"/proc", "/sys", "/dev"}) {
      EXPECT_FALSE(toolkit::isWithinFolder(root, system)) << root;
    }
    EXPECT_TRUE(fs::is_directory(root)) << root;
  }
}

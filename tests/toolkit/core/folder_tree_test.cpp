/*
 * Checks the list of entries that shows a folder within its volume. It begins with the path from
 * the volume down to the folder, each step open and one level deeper, and goes on with the
 * folder's sub-folders, closed and one level below it. The tests build the folders on disk and
 * compare the entries in order.
 */
#include "toolkit/core/folder_tree.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/core/temp_folder.h"
#include "toolkit/core/error.h"

namespace fs = std::filesystem;

namespace {

// An entry without its full path, which differs from run to run with the temporary folder. The
// defaulted comparison lets whole lists be compared.
struct Shown {
  std::string name;
  int level;
  bool open;
  bool operator==(const Shown&) const = default;
};

std::vector<Shown> shown(const toolkit::FolderTree& tree) {
  std::vector<Shown> entries;
  for (const auto& entry : tree.entries) entries.push_back({entry.name, entry.level, entry.open});
  return entries;
}

// A volume is any folder here: the tree needs no mount to stand on.
TEST(FolderTree, ThePathFromTheVolumeDownThenTheVisibleSubFoldersSorted) {
  TempFolder drive;
  fs::create_directories(drive.path() / "home" / "ala" / "Zeta");
  fs::create_directories(drive.path() / "home" / "ala" / "alfa");
  fs::create_directories(drive.path() / "home" / "ala" / ".hidden");
  drive.write("home/ala/file.txt", "");
  const fs::path folder = drive.path() / "home" / "ala";

  const toolkit::FolderTree tree = toolkit::folderTreeOf(folder, drive.path(), true);
  // "alfa" comes before "Zeta", which plain byte order would turn round. The hidden folder and the
  // file are missing.
  EXPECT_EQ(shown(tree), (std::vector<Shown>{{"", 0, true},
                                             {"home", 1, true},
                                             {"ala", 2, true},
                                             {"alfa", 3, false},
                                             {"Zeta", 3, false}}));
  // An index into the entries: 2 is "ala", after the volume and "home".
  EXPECT_EQ(tree.folderEntry, 2u);
  EXPECT_EQ(tree.entries[0].folder, drive.path());
  EXPECT_EQ(tree.entries[4].folder, folder / "Zeta");

  const toolkit::FolderTree root = toolkit::folderTreeOf(drive.path(), drive.path(), true);
  EXPECT_EQ(shown(root), (std::vector<Shown>{{"", 0, true}, {"home", 1, false}}));
  EXPECT_EQ(root.folderEntry, 0u);
}

TEST(FolderTree, AFolderThatCannotBeReadFailsWithSubFoldersAndShowsItsPathWithout) {
  TempFolder drive;
  const fs::path missing = drive.path() / "gone";
  // With the last argument true the sub-folders must be read, which fails here. With false the
  // path alone is enough, even for a folder that does not exist.
  EXPECT_THROW(toolkit::folderTreeOf(missing, drive.path(), true), toolkit::Error);
  EXPECT_EQ(shown(toolkit::folderTreeOf(missing, drive.path(), false)),
            (std::vector<Shown>{{"", 0, true}, {"gone", 1, true}}));
}

}  // namespace

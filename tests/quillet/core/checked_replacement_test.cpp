#include "quillet/core/checked_replacement.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>

#include "testing/core/temp_folder.h"
#include "tests/quillet/core/replacement_cases.h"

namespace fs = std::filesystem;
using replacement_cases::Contents;
using replacement_cases::contentsOf;
using replacement_cases::replace;

TEST(CheckedReplacement, WritesANewFileOrReplacesAnOldOneWhole) {
  TempFolder folder;
  quillet::SaveCalls& calls = quillet::systemSaveCalls();
  EXPECT_EQ(replace(calls, folder.path(), "copy.txt", "first"), 0);
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"copy.txt", "first"}}));
  EXPECT_EQ(replace(calls, folder.path(), "copy.txt", "second, longer"), 0);
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"copy.txt", "second, longer"}}));
  EXPECT_EQ(replace(calls, folder.path(), "copy.txt", ""), 0);
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"copy.txt", ""}}));
}

TEST(CheckedReplacement, RefusesFoldersReadOnlyFilesAndTheFileNeverToWrite) {
  TempFolder folder;
  quillet::SaveCalls& calls = quillet::systemSaveCalls();
  fs::create_directory(folder.path() / "folder.txt");
  EXPECT_EQ(replace(calls, folder.path(), "folder.txt", "x"), EINVAL);
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder.txt"));

  folder.write("ro.txt", "old");
  folder.makeReadOnly("ro.txt");
  EXPECT_EQ(replace(calls, folder.path(), "ro.txt", "new"), EACCES);

  const auto searched = folder.write("searched.txt", "old");
  EXPECT_EQ(replace(calls, folder.path(), "searched.txt", "new", searched.string()), EPERM);
  EXPECT_EQ(replace(calls, folder.path(), "other.txt", "new", searched.string()), 0);

  EXPECT_EQ(
      contentsOf(folder.path()),
      (Contents{
          {"folder.txt", "/"}, {"other.txt", "new"}, {"ro.txt", "old"}, {"searched.txt", "old"}}));
}

TEST(CheckedReplacement, ReplacesOnlyTheFileItChecked) {
  for (const bool refuseSwaps : {false, true}) {
    SCOPED_TRACE(refuseSwaps ? "where two names cannot be swapped in one step" : "by a swap");
    TempFolder folder;
    replacement_cases::replacesOnlyTheFileItChecked(folder.path(), refuseSwaps);
  }
}

TEST(CheckedReplacement, MovingTheOldCopyAsideKeepsWhatTookTheName) {
  TempFolder folder;
  replacement_cases::movingAsideKeepsWhatTookTheName(folder.path(), true);
}

/*
 * Saves go through replace() into a fresh temporary folder, and each check compares both the
 * returned SystemError and the folder's whole content. A default SystemError means success.
 * Because contentsOf() is matched against a complete list, a stray file left beside the target
 * fails a test as surely as wrong bytes do.
 */
#include "quillet/core/checked_replacement.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/core/temp_folder.h"
#include "tests/quillet/core/replacement_cases.h"

namespace fs = std::filesystem;
using replacement_cases::Contents;
using replacement_cases::contentsOf;
using replacement_cases::replace;
using toolkit::SystemError;
using Kind = SystemError::Kind;

TEST(CheckedReplacement, WritesANewFileOrReplacesAnOldOneWhole) {
  TempFolder folder;
  quillet::SaveCalls& calls = quillet::systemSaveCalls();
  EXPECT_EQ(replace(calls, folder.path(), "copy.txt", "first"), SystemError());
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"copy.txt", "first"}}));
  EXPECT_EQ(replace(calls, folder.path(), "copy.txt", "second, longer"), SystemError());
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"copy.txt", "second, longer"}}));
  // Goes from 14 bytes to none: no tail of the old text may remain, and the empty file must still
  // exist.
  EXPECT_EQ(replace(calls, folder.path(), "copy.txt", ""), SystemError());
  EXPECT_EQ(contentsOf(folder.path()), (Contents{{"copy.txt", ""}}));
}

TEST(CheckedReplacement, RefusesFoldersReadOnlyFilesAndTheFileNeverToWrite) {
  TempFolder folder;
  quillet::SaveCalls& calls = quillet::systemSaveCalls();
  fs::create_directory(folder.path() / "folder.txt");
  EXPECT_EQ(replace(calls, folder.path(), "folder.txt", "x").kind(), Kind::kInvalid);
  EXPECT_TRUE(fs::is_directory(folder.path() / "folder.txt"));

  folder.write("ro.txt", "old");
  folder.makeReadOnly("ro.txt");
  EXPECT_EQ(replace(calls, folder.path(), "ro.txt", "new").kind(), Kind::kAccessDenied);

  const auto searched = folder.write("searched.txt", "old");
  EXPECT_EQ(replace(calls, folder.path(), "searched.txt", "new", searched.string()).kind(),
            Kind::kNotPermitted);
  // The same forbidden path with another target succeeds, so the refusal above depends on the file
  // being written.
  EXPECT_EQ(replace(calls, folder.path(), "other.txt", "new", searched.string()), SystemError());

  // Refused saves must leave the old bytes; "/" marks the folder.
  EXPECT_EQ(
      contentsOf(folder.path()),
      (Contents{
          {"folder.txt", "/"}, {"other.txt", "new"}, {"ro.txt", "old"}, {"searched.txt", "old"}}));
}

TEST(CheckedReplacement, ReplacesOnlyTheFileItChecked) {
  // Each way gets its own folder, so the second pass meets nothing the first left behind.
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

/*
 * Checks that readWholeFile returns a file's bytes unchanged, by relative and by absolute name,
 * and that a missing file is reported by its full path.
 */
#include "whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "error.h"
#include "temp_folder.h"

TEST(ReadWholeFile, ReturnsEveryByteIncludingNul) {
  TempFolder folder;
  // The explicit length keeps the bytes after the NUL, which would otherwise end the string.
  const std::string bytes("a\0b\r\n\xff", 6);
  folder.write("x.txt", bytes);
  std::filesystem::current_path(folder.path());
  EXPECT_EQ(toolkit::readWholeFile("x.txt"), bytes);
  EXPECT_EQ(toolkit::readWholeFile((folder.path() / "x.txt").string()), bytes);
}

TEST(ReadWholeFile, MissingFileNamesFullPathAndSystemDescription) {
  TempFolder folder;
  std::filesystem::current_path(folder.path());
  try {
    // The call has to throw; reaching the next line fails the test.
    toolkit::readWholeFile("gone.txt");
    FAIL() << "no error";
  } catch (const toolkit::Error& error) {
    const std::string expected = "Cannot open file \"" +
                                 (std::filesystem::current_path() / "gone.txt").string() +
                                 "\". No such file or directory";
    EXPECT_EQ(error.what(), expected);
  }
}

/*
 * Checks that reading a whole file gives back its exact bytes, that a missing file gives an error
 * with its full path, and that a file resized after opening is read to its new end. The first two
 * go through readWholeFile; the last drives WholeFile by hand, where open must come before read,
 * and supplies a ReadBuffer that read asks for room.
 */
#include "toolkit/core/whole_file.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testing/core/system_texts.h"
#include "testing/core/temp_folder.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/which_system.h"

TEST(ReadWholeFile, ReturnsEveryByteIncludingNul) {
  TempFolder folder;
  // The length 6 is given because the text holds a NUL: built from the literal alone, the string
  // would end after "a".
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
    toolkit::readWholeFile("gone.txt");
    FAIL() << "no error";
  } catch (const toolkit::Error& error) {
    const std::string expected = "Cannot open file \"" +
                                 (std::filesystem::current_path() / "gone.txt").string() + "\". " +
                                 fileNotFoundDescription();
    EXPECT_EQ(error.what(), expected);
  }
}

// A file whose size changes while it is read is read to its real end.
TEST(WholeFile, ReadsToTheEndWhateverTheSizeWasWhenOpened) {
  if (toolkit::platform::kWindows) {
    GTEST_SKIP() << "a file open for reading lets nobody write it there";
  }
  TempFolder folder;
  std::filesystem::current_path(folder.path());
  // One case shrinks the 1000 bytes to 5, the other grows them to 100000, so a read that relied on
  // the old size would fail.
  for (const std::string& later : {std::string("short"), std::string(100000, 'x')}) {
    SCOPED_TRACE(later.size());
    folder.write("x.txt", std::string(1000, 'a'));
    toolkit::WholeFile file;
    ASSERT_FALSE(file.open(toolkit::Folder(folder.path()), "x.txt"));
    EXPECT_EQ(file.status().size, 1000u);
    folder.write("x.txt", later);  // the same file, truncated and written again
    struct : toolkit::ReadBuffer {
      std::string bytes;
      char* room(std::size_t capacity, std::size_t) override {
        bytes.resize(capacity);
        return bytes.data();
      }
    } buffer;
    std::size_t size = 0;
    ASSERT_FALSE(file.read(buffer, size));
    EXPECT_EQ(buffer.bytes.substr(0, size), later);
    EXPECT_GT(buffer.bytes.size(), size);  // the spare byte
  }
}

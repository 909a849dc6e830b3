#include "toolkit/core/whole_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "toolkit/core/error.h"

TEST(ReadWholeFile, ReturnsEveryByteIncludingNul) {
  TempFolder folder;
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
                                 (std::filesystem::current_path() / "gone.txt").string() +
                                 "\". No such file or directory";
    EXPECT_EQ(error.what(), expected);
  }
}

// Only regular files are read; anything else fails at once with the usual
// text, and a named pipe that nobody writes never holds the caller up.
TEST(ReadWholeFile, AnythingButARegularFileFailsWithoutWaiting) {
  TempFolder folder;
  std::filesystem::current_path(folder.path());
  const UnwrittenFifo fifo(folder.path() / "pipe.txt");
  std::filesystem::create_symlink("pipe.txt", folder.path() / "link to pipe.txt");
  std::filesystem::create_directory(folder.path() / "folder.txt");
  struct Case {
    std::string name;
    std::string description;
  };
  const std::vector<Case> cases = {
      {"pipe.txt", "Operation not supported"},
      {"link to pipe.txt", "Operation not supported"},
      {"folder.txt", "Is a directory"},
      {"/dev/null", "Operation not supported"},
  };
  const toolkit::Folder held(folder.path());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string error;
    EXPECT_TRUE(fifo.returnsUnaided([&] {
      try {
        toolkit::readWholeFile(held, c.name);
      } catch (const toolkit::Error& e) {
        error = e.what();
      }
    }));
    EXPECT_EQ(error, "Cannot open file \"" + held.fullPath(c.name) + "\". " + c.description);
  }
}

// A file whose size changes while it is read is read to its real end.
TEST(WholeFile, ReadsToTheEndWhateverTheSizeWasWhenOpened) {
  TempFolder folder;
  std::filesystem::current_path(folder.path());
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

// Reading a file of the user's own does not write its access time (on a disk
// that write costs a journal entry per file).
TEST(WholeFile, ReadingLeavesTheAccessTimeAsItWas) {
  TempFolder folder;
  const auto file = folder.write("x.txt", "text");
  // An access time before the write time: any read would renew it.
  const struct timespec times[2] = {{1000000000, 0}, {0, UTIME_OMIT}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(toolkit::readWholeFile(file.string()), "text");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_atim.tv_sec, 1000000000);
}

// The system lets only a file's owner read it without renewing its access
// time: another user's file is read all the same.
TEST(WholeFile, AnotherUsersFileIsReadToo) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs to become another user";
  TempFolder folder;
  ::chmod(folder.path().c_str(), 0755);
  const auto file = folder.write("root's.txt", "text");
  ::chmod(file.c_str(), 0644);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    try {
      ::_exit(toolkit::readWholeFile(file.string()) == "text" ? 0 : 3);
    } catch (...) {
      ::_exit(4);
    }
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "2: cannot become another user, 3: wrong bytes, 4: error";
}

// Whole-file reading where POSIX systems alone have what is tried: named
// pipes and devices, access times written by reads, other users.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "toolkit/core/error.h"
#include "toolkit/core/whole_file.h"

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

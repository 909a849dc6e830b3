// What every system's platform calls must do alike, so that the same tests run
// on Linux and, built for Windows, under wine. A rule that differs by system
// is checked through kWindows.
#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/processes.h"
#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/replacing.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/core/system/writers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "testing/core/deep_folder.h"
#include "testing/core/temp_folder.h"
#include "toolkit/core/folder.h"

namespace fs = std::filesystem;
namespace platform = toolkit::platform;
using toolkit::SystemError;

namespace {

// Binary mode keeps Windows from turning "\r\n" into "\n". A file that cannot be opened reads as
// empty, so expecting "" here would not prove that the file exists.
std::string contentOf(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The folder's names, sorted.
std::vector<std::string> namesIn(const fs::path& folder) {
  std::vector<std::string> names;
  // The iterator leaves out "." and ".." and gives the names in no promised order, which is why
  // they are sorted before they are returned.
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(platform::nameBytes(entry.path()));
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Tests that work with bare names look them up in their folder, held open
// as the programs hold the listed one.
class PlatformInFolder : public testing::Test {
 protected:
  // The order of these two members matters: the folder is made before it is held, and held_ is
  // destroyed first, so the folder is let go before TempFolder's destructor runs.
  TempFolder folder_;
  toolkit::Folder held_{folder_.path()};
};

}  // namespace

TEST(PlatformNames, SeparatorsAndValidNamesFollowTheSystem) {
  EXPECT_TRUE(platform::isPathSeparator('/'));
  // A backslash separates folders on Windows only; elsewhere it is an ordinary character, which is
  // why "a\\b" counts as a valid name there in the table below.
  EXPECT_EQ(platform::isPathSeparator('\\'), platform::kWindows);
  EXPECT_FALSE(platform::isPathSeparator(':'));

  const struct {
    const char* name;
    bool valid;
    // Windows also refuses its device names, in any case and with any extension, as "nul.txt" and
    // "com1" show. "COM10" and "console" merely begin like one and are allowed.
    bool validOnWindows;
  } cases[] = {{"a.txt", true, true},     {"ALA - z pliku.txt", true, true},
               {"a/b", false, false},     {"a\\b", true, false},
               {"a:b", true, false},      {"a?b", true, false},
               {"a*b", true, false},      {"a\"b", true, false},
               {"CON", true, false},      {"nul.txt", true, false},
               {"com1", true, false},     {"LPT9.log", true, false},
               {"COM10", true, true},     {"console", true, true},
               {"tab\there", true, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(platform::isValidFileName(c.name), platform::kWindows ? c.validOnWindows : c.valid)
        << c.name;
  }
}

TEST(PlatformNames, HiddenByNameOnlyWherePosixSaysSo) {
  // The leading dot hides a name by itself only outside Windows. There hiding is a mark on the
  // file, which readFolder reports as markedHidden.
  EXPECT_EQ(platform::isHiddenName(".profile"), !platform::kWindows);
  EXPECT_FALSE(platform::isHiddenName("profile"));
  TempFolder folder;
  folder.write("plain.txt", "x");
  fs::create_directory(folder.path() / "sub");
  std::vector<platform::FolderEntry> entries;
  // A default SystemError stands for success throughout these tests, so comparing with it prints
  // the actual error when a call fails.
  ASSERT_EQ(platform::readFolder(toolkit::Folder(folder.path()), entries), SystemError());
  ASSERT_EQ(entries.size(), 2u);
  // The entries are sorted here so that the checks by index do not depend on the order in which
  // the system gives them.
  std::sort(entries.begin(), entries.end(),
            [](const auto& a, const auto& b) { return a.name < b.name; });
  EXPECT_EQ(entries[0].name, "plain.txt");
  EXPECT_EQ(entries[0].kind, platform::FolderEntry::Kind::kFile);
  EXPECT_FALSE(entries[0].markedHidden);
  EXPECT_EQ(entries[1].name, "sub");
  EXPECT_EQ(entries[1].kind, platform::FolderEntry::Kind::kFolder);
}

TEST(PlatformNames, HomeFolderIsAnExistingFolder) {
  EXPECT_TRUE(fs::is_directory(platform::homeFolder())) << platform::homeFolder();
}

TEST_F(PlatformInFolder, EntersFoldersAndRefusesMissingOnes) {
  ASSERT_EQ(platform::enterFolder(folder_.path()), SystemError());
  // equivalent() asks whether both paths lead to the same folder, so a temporary folder reached
  // through a link passes although the two paths are spelled differently.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder_.path()));
  EXPECT_EQ(platform::enterFolder(folder_.path() / "missing").kind(), SystemError::Kind::kNotFound);
  // The failed call must leave the process where it was, in the folder entered before.
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder_.path()));
}

// Past Windows' MAX_PATH its calls take only paths with the \\?\ prefix
// (wine takes any), and the current directory takes none: the folder is then
// the program's current folder alone.
TEST(PlatformDeepFolder, EveryCallWorksPastMaxPath) {
  TempFolder folder;
  // MAX_PATH is 260, so a length of 300 is beyond it.
  const DeepFolder deep(folder.path(), 300);
  const toolkit::Folder held(deep.path());
  const auto temporaryName = [](int attempt) { return ".tmp-" + std::to_string(attempt); };
  std::string written;
  int writing = -1;
  // The steps follow the way a file is written: create it under a temporary name, fill it, let go
  // of it, then rename it to its final name. The name that was free comes back in written.
  ASSERT_EQ(platform::createHeldFile(held, temporaryName, written, writing), SystemError());
  ASSERT_EQ(platform::writeAll(writing, "tekst"), SystemError());
  ASSERT_EQ(platform::letGoForRenaming(writing), SystemError());
  // The number is looked at again after letGoForRenaming: a negative one is no open descriptor, so
  // there is nothing left to close.
  if (writing >= 0) platform::closeDescriptor(writing);
  ASSERT_EQ(platform::renameNoReplace(held, written, "a.txt"), SystemError());
  std::vector<platform::FolderEntry> entries;
  ASSERT_EQ(platform::readFolder(held, entries), SystemError());
  // A single entry shows that the temporary name went away with the rename and was not left beside
  // the new one.
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "a.txt");
  ASSERT_EQ(platform::renameNoReplace(held, "a.txt", "b.txt"), SystemError());

  toolkit::FileStatus status;
  ASSERT_TRUE(platform::statusOfName(held, "b.txt", false, status));
  EXPECT_EQ(status.size, 5u);
  int reading = -1;
  ASSERT_EQ(platform::openForReading(held, "b.txt", false, reading), SystemError());
  // The buffer is zeroed and longer than the five bytes of "tekst", so the text read is terminated
  // and can be made into a string below.
  char text[8] = {};
  std::size_t read = 0;
  EXPECT_EQ(platform::readAt(reading, text, sizeof text, 0, read), SystemError());
  EXPECT_EQ(read, 5u);
  platform::closeDescriptor(reading);
  EXPECT_EQ(std::string(text), "tekst");

  int journal = -1;
  // Neither the journal nor the lock exists yet: both calls create their file, and both take a
  // full path instead of a held folder and a name.
  ASSERT_EQ(platform::openForAppending(deep.path() / "journal", journal), SystemError());
  EXPECT_EQ(platform::writeAll(journal, "line\n"), SystemError());
  platform::closeDescriptor(journal);
  int lock = -1;
  ASSERT_EQ(platform::holdLock(deep.path() / "lock", lock), SystemError());
  EXPECT_EQ(platform::lockState(deep.path() / "lock"), platform::LockState::kHeld);
  // Closing the descriptor gives up the lock. It has to come before the removal, since a file
  // still held open is refused as in use.
  platform::closeDescriptor(lock);
  EXPECT_EQ(platform::removeAbandonedFile(deep.path() / "lock"), SystemError());

  // This is not a template, so the compiler checks the branch not taken as well: the functions
  // named in both branches must be declared on every system.
  if constexpr (platform::kWindows) {
    int deleting = -1;
    // On Windows the file is deleted through a descriptor: it is opened for that, marked, and gone
    // once the descriptor is closed. The check after the branches therefore comes after the close.
    ASSERT_EQ(platform::openForDeletion(held, "b.txt", deleting), SystemError());
    EXPECT_EQ(platform::deleteWhenClosed(deleting), SystemError());
    platform::closeDescriptor(deleting);
  } else {
    EXPECT_EQ(platform::removeFile(held, "b.txt"), SystemError());
  }
  EXPECT_FALSE(platform::statusOfName(held, "b.txt", false, status));

  // Entering the folder comes last because it changes the current directory of the whole process.
  ASSERT_EQ(platform::enterFolder(deep.path()), SystemError());
  EXPECT_EQ(platform::currentFolder(), deep.path());
}

TEST_F(PlatformInFolder, FindsTheNamesStartingWithAPrefix) {
  folder_.write("pre-a.txt", "");
  folder_.write("pre-b", "");
  folder_.write("other-pre", "");
  // A folder counts like a file here: the search goes by the name alone. "other-pre" has the
  // letters but not at its start, so it is not found.
  fs::create_directory(folder_.path() / "pre-folder");
  auto names = platform::namesStartingWith(held_, "pre-");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"pre-a.txt", "pre-b", "pre-folder"}));
  EXPECT_TRUE(platform::namesStartingWith(held_, "none-").empty());
}

TEST_F(PlatformInFolder, RenamesWithoutEverReplacing) {
  folder_.write("from.txt", "moved");
  folder_.write("taken.txt", "kept");
  // A taken name is an error, not a replacement, and both files keep their names and contents.
  EXPECT_EQ(platform::renameNoReplace(held_, "from.txt", "taken.txt").kind(),
            SystemError::Kind::kExists);
  EXPECT_EQ(contentOf(folder_.path() / "from.txt"), "moved");
  EXPECT_EQ(contentOf(folder_.path() / "taken.txt"), "kept");

  EXPECT_EQ(platform::renameNoReplace(held_, "from.txt", "free.txt"), SystemError());
  EXPECT_FALSE(folder_.exists("from.txt"));
  EXPECT_EQ(contentOf(folder_.path() / "free.txt"), "moved");
  // The source has moved away by now, so the same call reports a missing file, not a taken name.
  EXPECT_EQ(platform::renameNoReplace(held_, "from.txt", "again.txt").kind(),
            SystemError::Kind::kNotFound);
}

TEST_F(PlatformInFolder, RemovesFilesAndSaysWhenThereIsNone) {
  folder_.write("gone.txt", "x");
  EXPECT_EQ(platform::removeFile(held_, "gone.txt"), SystemError());
  EXPECT_FALSE(folder_.exists("gone.txt"));
  EXPECT_EQ(platform::removeFile(held_, "gone.txt").kind(), SystemError::Kind::kNotFound);
  // No value is the answer both for a missing name and, below, for a file that is no link, so it
  // cannot be used to tell the two apart.
  EXPECT_FALSE(platform::linkTarget(held_, "gone.txt").has_value());
  folder_.write("plain.txt", "x");
  EXPECT_FALSE(platform::linkTarget(held_, "plain.txt").has_value());
}

// A name's bytes as the platform gives them are the name that its calls take,
// whatever the letters: the programs open, move and delete by these bytes.
TEST_F(PlatformInFolder, TakesNamesAsTheBytesItGivesForThem) {
  // A path made from a u8 literal is converted from UTF-8 on every system. A plain char literal
  // would be read in the narrow code page on Windows.
  const fs::path created(u8"za\u017c\u00f3\u0142\u0107 g\u0119\u015bl\u0105 ja\u017a\u0144.txt");
  // The stream is a temporary, closed at the end of this statement, so all five bytes are in the
  // file when its size is checked.
  std::ofstream(folder_.path() / created, std::ios::binary) << "tekst";
  const std::string bytes =
      "za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 g\xc4\x99\xc5\x9bl\xc4\x85 ja\xc5\xba\xc5\x84.txt";
  EXPECT_EQ(platform::nameBytes(folder_.path() / created), bytes);
  EXPECT_EQ(platform::namesStartingWith(held_, "za"), std::vector<std::string>{bytes});

  toolkit::FileStatus status;
  ASSERT_TRUE(platform::statusOfName(held_, bytes, false, status));
  EXPECT_EQ(status.size, 5u);
  int fd = -1;
  ASSERT_EQ(platform::openForReading(held_, bytes, false, fd), SystemError());
  platform::closeDescriptor(fd);

  const std::string moved = "\xc5\xbc\xc3\xb3\xc5\x82w.txt";
  EXPECT_EQ(platform::renameNoReplace(held_, bytes, moved), SystemError());
  // The renamed file is looked for through the standard library, so a mistake made alike in both
  // directions by the platform calls would still show.
  EXPECT_TRUE(fs::exists(folder_.path() / fs::path(u8"\u017c\u00f3\u0142w.txt")));
  EXPECT_EQ(platform::removeFile(held_, moved), SystemError());
  EXPECT_TRUE(fs::is_empty(folder_.path()));
}

TEST_F(PlatformInFolder, ReadsAtAnyOffsetThroughADescriptor) {
  folder_.write("text.txt", "0123456789");
  int fd = -1;
  ASSERT_EQ(platform::openForReading(held_, "text.txt", true, fd), SystemError());
  ASSERT_GE(fd, 0);
  const auto readPiece = [&](char* into, std::size_t count, std::size_t offset) {
    // The count starts at a value that no read here can give, so a call that succeeds without
    // setting it is noticed.
    std::size_t read = 99;
    EXPECT_EQ(platform::readAt(fd, into, count, offset, read), SystemError());
    return read;
  };
  char buffer[16] = {};
  // Four bytes from offset 3 of "0123456789" are "3456".
  EXPECT_EQ(readPiece(buffer, 4, 3), 4u);
  EXPECT_EQ(std::string(buffer, 4), "3456");
  // Going back to offset 0 works because the offset counts from the file's start, not from where
  // the last read ended. Asking for 16 bytes gives the 10 there are.
  EXPECT_EQ(readPiece(buffer, sizeof buffer, 0), 10u);
  EXPECT_EQ(std::string(buffer, 10), "0123456789");
  // Only two bytes are left from offset 8, and none at offset 10. Reading at the end is a success
  // with a count of zero, not an error.
  EXPECT_EQ(readPiece(buffer, 4, 8), 2u);
  EXPECT_EQ(readPiece(buffer, 4, 10), 0u);

  toolkit::FileStatus status;
  ASSERT_TRUE(platform::statusOfDescriptor(fd, status));
  EXPECT_EQ(status.size, 10u);
  EXPECT_TRUE(platform::isRegularFile(fd, status));
  EXPECT_FALSE(platform::isFolder(status));
  EXPECT_FALSE(platform::isLinkStatus(status));
  platform::closeDescriptor(fd);

  EXPECT_EQ(platform::openForReading(held_, "missing.txt", true, fd).kind(),
            SystemError::Kind::kNotFound);
  // The variable still held the number of the descriptor closed above. A failed open resets it to
  // -1, so that number cannot be used by mistake after the system has given it to another file.
  EXPECT_EQ(fd, -1);
}

TEST_F(PlatformInFolder, StatusesTellFilesAndTheirStatesApart) {
  // Both files have the same content and size, so only their identity can tell them apart.
  folder_.write("a.txt", "same");
  folder_.write("b.txt", "same");
  fs::create_directory(folder_.path() / "folder");
  toolkit::FileStatus a, aAgain, b, folder;
  ASSERT_TRUE(platform::statusOfName(held_, "a.txt", false, a));
  ASSERT_TRUE(platform::statusOfName(held_, "a.txt", true, aAgain));
  ASSERT_TRUE(platform::statusOfName(held_, "b.txt", false, b));
  ASSERT_TRUE(platform::statusOfName(held_, "folder", false, folder));
  // For a plain file the two values of the flag give equal statuses. Equality compares the
  // recorded state, while sameFileAs asks only whether it is the same file.
  EXPECT_EQ(a, aAgain);
  EXPECT_TRUE(a.sameFileAs(aAgain));
  EXPECT_FALSE(a.sameFileAs(b));
  EXPECT_TRUE(platform::isFolder(folder));
  EXPECT_FALSE(platform::isFolder(a));

  int fd = -1;
  ASSERT_EQ(platform::openForReading(held_, "a.txt", false, fd), SystemError());
  toolkit::FileStatus opened;
  ASSERT_TRUE(platform::statusOfDescriptor(fd, opened));
  platform::closeDescriptor(fd);
  // A status taken through a descriptor can be compared with one taken by name: identity, size and
  // modification time agree.
  EXPECT_TRUE(opened.sameFileAs(a));
  EXPECT_EQ(opened.size, a.size);
  EXPECT_EQ(opened.modifiedNs, a.modifiedNs);

  // The file clock is the one the statuses' times come from.
  const std::int64_t now = platform::fileClockNowNs();
  // Sixty seconds in nanoseconds. The margin allows for a slow run and coarse file times, yet a
  // clock with another starting year would be far outside it.
  constexpr std::int64_t kMinute = 60'000'000'000;
  EXPECT_LT(std::abs(now - a.modifiedNs), kMinute) << now << " " << a.modifiedNs;
  // And it counts from 1970, as the system clock does.
  const std::int64_t systemNow = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
  EXPECT_LT(std::abs(systemNow - now), kMinute) << systemNow << " " << now;

  toolkit::FileStatus none;
  // A missing name gives false with either value of the flag.
  EXPECT_FALSE(platform::statusOfName(held_, "missing.txt", false, none));
  EXPECT_FALSE(platform::statusOfName(held_, "missing.txt", true, none));
}

TEST_F(PlatformInFolder, ALockIsHeldUntilItsDescriptorCloses) {
  const fs::path file = folder_.path() / "session.lock";
  // The three states in their order: no file, a file that is locked, and a file left behind
  // without a lock. Closing the descriptor frees the lock but does not remove the file.
  EXPECT_EQ(platform::lockState(file), platform::LockState::kMissing);
  int lock = -1;
  ASSERT_EQ(platform::holdLock(file, lock), SystemError());
  EXPECT_EQ(platform::lockState(file), platform::LockState::kHeld);
  platform::closeDescriptor(lock);
  EXPECT_EQ(platform::lockState(file), platform::LockState::kFree);
}

TEST_F(PlatformInFolder, ReadOnlyFilesAreTheOnesWithoutTheWriteMark) {
  folder_.write("rw.txt", "x");
  folder_.write("ro.txt", "x");
  folder_.makeReadOnly("ro.txt");
  toolkit::FileStatus rw, ro;
  ASSERT_TRUE(platform::statusOfName(held_, "rw.txt", false, rw));
  ASSERT_TRUE(platform::statusOfName(held_, "ro.txt", false, ro));
  // isReadOnly takes the name as well as its status, so the two passed must belong to the same
  // file.
  EXPECT_FALSE(platform::isReadOnly(held_, "rw.txt", rw));
  EXPECT_TRUE(platform::isReadOnly(held_, "ro.txt", ro));
}

// A held file takes the first free name and cannot be removed as abandoned
// while it is open; once closed, it can.
TEST_F(PlatformInFolder, CreatesAHeldFileUnderTheFirstFreeName) {
  // This takes the name of attempt 0, so the first free one is that of attempt 1. The file already
  // there must be neither reused nor changed.
  folder_.write(".tmp-0", "someone else's");
  std::string name;
  int descriptor = -1;
  ASSERT_EQ(
      platform::createHeldFile(
          held_, [](int attempt) { return ".tmp-" + std::to_string(attempt); }, name, descriptor),
      SystemError());
  EXPECT_EQ(name, ".tmp-1");
  EXPECT_EQ(platform::writeAll(descriptor, "written"), SystemError());
  EXPECT_EQ(platform::syncToDisk(descriptor), SystemError());
  // The file counts as abandoned only once nobody holds it, so this removal has to be tried before
  // the descriptor is let go and closed.
  EXPECT_EQ(platform::removeAbandonedFile(folder_.path() / name).kind(), SystemError::Kind::kInUse);
  EXPECT_EQ(platform::letGoForRenaming(descriptor), SystemError());
  if (descriptor >= 0) platform::closeDescriptor(descriptor);
  EXPECT_EQ(contentOf(folder_.path() / name), "written");
  EXPECT_EQ(contentOf(folder_.path() / ".tmp-0"), "someone else's");

  EXPECT_EQ(platform::removeAbandonedFile(folder_.path() / name), SystemError());
  // Only the abandoned file is gone; the one that was there from the start stays.
  EXPECT_EQ(namesIn(folder_.path()), std::vector<std::string>{".tmp-0"});
}

// A file swapped in takes the name in one step; swapped back, each file has
// its own name again.
TEST_F(PlatformInFolder, SwapsAFileInAndBack) {
  folder_.write("copy.txt", "old");
  folder_.write(".new", "new");
  const auto freshName = [](int attempt) { return ".fresh-" + std::to_string(attempt); };
  std::string displaced;
  // The old file is not lost: it gets another name, which comes back in displaced and is needed to
  // swap it back.
  ASSERT_EQ(platform::swapIn(held_, ".new", "copy.txt", freshName, displaced), SystemError());
  EXPECT_EQ(contentOf(folder_.path() / "copy.txt"), "new");
  EXPECT_EQ(contentOf(folder_.path() / displaced), "old");
  // Still two names, so the swap left neither a third file nor the name ".new" beside the other
  // two.
  EXPECT_EQ(namesIn(folder_.path()).size(), 2u);

  std::string replaced;
  // The call takes the name that displaced returned and gives back in replaced where the new
  // content went. The caller needs that name to find or remove the file.
  ASSERT_EQ(platform::swapBack(held_, "copy.txt", displaced, freshName, replaced), SystemError());
  EXPECT_EQ(contentOf(folder_.path() / "copy.txt"), "old");
  EXPECT_EQ(contentOf(folder_.path() / replaced), "new");
  EXPECT_EQ(namesIn(folder_.path()).size(), 2u);

  // There must be a file to swap with. Without one the call fails and the file meant to go in
  // stays under its own name, as the next check shows.
  EXPECT_EQ(platform::swapIn(held_, replaced, "missing.txt", freshName, displaced).kind(),
            SystemError::Kind::kNotFound);
  EXPECT_EQ(contentOf(folder_.path() / replaced), "new");
}

// A held name leads to the file it had when it was held, whatever has the
// name later; a link is held as the link.
TEST_F(PlatformInFolder, HoldsTheFileANameHad) {
  folder_.write("a.txt", "a");
  int descriptor = -1;
  ASSERT_EQ(platform::holdName(held_, "a.txt", descriptor), SystemError());
  toolkit::FileStatus heldStatus, named;
  ASSERT_TRUE(platform::statusOfDescriptor(descriptor, heldStatus));
  ASSERT_TRUE(platform::statusOfName(held_, "a.txt", false, named));
  EXPECT_TRUE(heldStatus.sameFileAs(named));
  // Renaming changes the name but not the file, so the held descriptor must now match "b.txt".
  ASSERT_EQ(platform::renameNoReplace(held_, "a.txt", "b.txt"), SystemError());
  // A different file takes the old name. A hold that looked the name up again would find this one
  // and fail the next check.
  folder_.write("a.txt", "another");
  ASSERT_TRUE(platform::statusOfName(held_, "a.txt", false, named));
  EXPECT_FALSE(heldStatus.sameFileAs(named));
  ASSERT_TRUE(platform::statusOfName(held_, "b.txt", false, named));
  EXPECT_TRUE(heldStatus.sameFileAs(named));
  platform::closeDescriptor(descriptor);
  EXPECT_EQ(platform::holdName(held_, "missing.txt", descriptor).kind(),
            SystemError::Kind::kNotFound);

  if (platform::kWindows) return;  // wine makes no symbolic links
  fs::create_symlink(folder_.path() / "a.txt", folder_.path() / "link");
  // The link's target exists, so following the link would give a plain file's status; only holding
  // the link itself gives a link's status.
  ASSERT_EQ(platform::holdName(held_, "link", descriptor), SystemError());
  ASSERT_TRUE(platform::statusOfDescriptor(descriptor, heldStatus));
  platform::closeDescriptor(descriptor);
  EXPECT_TRUE(platform::isLinkStatus(heldStatus));
}

TEST(PlatformProcesses, OurOwnProcessRunsAndNoneHasNumberZero) {
  EXPECT_GT(platform::processId(), 0);
  EXPECT_EQ(platform::processId(), platform::processId());
  EXPECT_TRUE(platform::processRuns(platform::processId()));
  // Zero and negative numbers are no single process. POSIX kill() reads them as groups of
  // processes, so they need an answer of their own: not running.
  EXPECT_FALSE(platform::processRuns(0));
  EXPECT_FALSE(platform::processRuns(-1));
}

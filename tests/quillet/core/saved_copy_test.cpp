/*
 * Checks how a viewed text is saved as a copy: how the copy's name is built, which names are
 * accepted, and what saving does to whatever already has that name. The fixture gives each test a
 * fresh output folder inside a temporary one, so that files beside the output folder can stand for
 * those a save must not touch. Most tests prepare the folder, save, and then read the bytes back;
 * refusals are expected as toolkit::Error, with the earlier contents still in place. Some also
 * compare the names left in the folder, which would show a forgotten temporary file.
 */
#include "quillet/core/saved_copy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "testing/core/file_size_limit.h"
#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/core/whole_file.h"

using namespace std::string_literals;

TEST(SavedCopy, NamesAreMadeOfExpressionAndListedName) {
  EXPECT_EQ(quillet::viewedFileCopyName("AB"), "AB - z pliku.txt");
  EXPECT_EQ(quillet::viewedFileCopyName(""), " - z pliku.txt");
  EXPECT_EQ(quillet::folderWideCopyName("notes.txt", "AB"), "notes.txt - AB.txt");
}

TEST(SavedCopy, PlainNamesOnly) {
  EXPECT_TRUE(quillet::isPlainFileName("AB - z pliku.txt"));
  // Dots are refused as a whole name, not as the beginning of a longer one.
  EXPECT_TRUE(quillet::isPlainFileName(".. - z pliku.txt"));
  // The byte 0xff cannot occur in UTF-8, so names are accepted as bytes, without having to be
  // valid text.
  EXPECT_TRUE(quillet::isPlainFileName("\xc5\xbc\xff.txt"));
  EXPECT_FALSE(quillet::isPlainFileName(""));
  EXPECT_FALSE(quillet::isPlainFileName("."));
  EXPECT_FALSE(quillet::isPlainFileName(".."));
  EXPECT_FALSE(quillet::isPlainFileName("../x - z pliku.txt"));
  EXPECT_FALSE(quillet::isPlainFileName("a/b - z pliku.txt"));
  EXPECT_FALSE(quillet::isPlainFileName("/etc/x.txt"));
  // The s suffix keeps the zero byte and what follows it; a plain literal would end there and test
  // just "a".
  EXPECT_FALSE(quillet::isPlainFileName("a\0/../b.txt"s));
}

namespace {

// Hidden names are listed too, so a leftover ".quillet-" file makes a comparison fail; the set
// makes the order of listing irrelevant.
std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.insert(toolkit::platform::nameBytes(entry.path()));
  }
  return names;
}

}  // namespace

class SavedCopyFile : public testing::Test {
 protected:
  SavedCopyFile() {
    std::filesystem::create_directory(out);
    view.setText("line one\nline two");
  }
  std::string read(const std::filesystem::path& path) { return toolkit::readWholeFile(path); }

  TempFolder folder;
  // Built from folder, so it must stay declared after it; both are ready when the constructor's
  // body creates the directory.
  std::filesystem::path out = folder.path() / "sprawdzone";
  quillet::TextView view;
};

TEST_F(SavedCopyFile, CreatesOrReplacesWithCrLfBreaks) {
  quillet::saveCopy(view, out, "AB - z pliku.txt");
  EXPECT_EQ(read(out / "AB - z pliku.txt"), "line one\r\nline two");

  // The old copy is far longer than the new one (1000 bytes against the 7 of "short" and its
  // break), so bytes left from it would show.
  folder.write("sprawdzone/AB - z pliku.txt", std::string(1000, 'z'));
  view.setText("short\n");
  quillet::saveCopy(view, out, "AB - z pliku.txt");
  EXPECT_EQ(read(out / "AB - z pliku.txt"), "short\r\n");
}

TEST_F(SavedCopyFile, NameOutsideTheFolderWritesNothing) {
  EXPECT_THROW(quillet::saveCopy(view, out, "../x - z pliku.txt"), toolkit::Error);
  EXPECT_THROW(quillet::saveCopy(view, out, "a/b - z pliku.txt"), toolkit::Error);
  EXPECT_THROW(quillet::saveCopy(view, out, ".."), toolkit::Error);
  // With "a" present the path could be written, so this time the refusal has to come from the name
  // and not from a missing folder.
  std::filesystem::create_directory(out / "a");
  EXPECT_THROW(quillet::saveCopy(view, out, "a/b - z pliku.txt"), toolkit::Error);
  EXPECT_FALSE(folder.exists("x - z pliku.txt"));
  EXPECT_FALSE(folder.exists("sprawdzone/a/b - z pliku.txt"));
}

TEST_F(SavedCopyFile, RefusesWhatIsNotAPlainWritableFile) {
  const auto outside = folder.write("outside.txt", "untouched");
  // Wine makes no symbolic links, and Windows folders hold no named pipes.
  const bool posix = !toolkit::platform::kWindows;
  if (posix) {
    std::filesystem::create_symlink(outside, out / "link.txt");
    EXPECT_THROW(quillet::saveCopy(view, out, "link.txt"), toolkit::Error);
    // Writing through this link would create its target, which is why the target's absence is
    // checked as well.
    std::filesystem::create_symlink(folder.path() / "dangling.txt", out / "dangling.txt");
    EXPECT_THROW(quillet::saveCopy(view, out, "dangling.txt"), toolkit::Error);
    EXPECT_FALSE(folder.exists("dangling.txt"));
  }

  folder.write("sprawdzone/locked.txt", "untouched");
  folder.makeReadOnly("sprawdzone/locked.txt");
  EXPECT_THROW(quillet::saveCopy(view, out, "locked.txt"), toolkit::Error);

  std::filesystem::create_directory(out / "folder.txt");
  EXPECT_THROW(quillet::saveCopy(view, out, "folder.txt"), toolkit::Error);

  if (posix) {
    // Opening a pipe for writing can wait for a reader, so a save that did not refuse it might
    // hang instead of failing.
    const UnwrittenFifo pipe(out / "pipe.txt");
    EXPECT_THROW(quillet::saveCopy(view, out, "pipe.txt"), toolkit::Error);
  }

  EXPECT_THROW(quillet::saveCopy(view, folder.path() / "missing", "x.txt"), toolkit::Error);

  EXPECT_EQ(read(outside), "untouched");
  EXPECT_EQ(read(out / "locked.txt"), "untouched");
}

TEST_F(SavedCopyFile, NeverWritesTheSearchedFile) {
  const auto searched = folder.write("notes.txt", "original");
  // A hard link is the same file under another path, so comparing paths would not notice that the
  // copy's name leads to the searched file.
  std::filesystem::create_hard_link(searched, out / "notes.txt - AB.txt");
  EXPECT_THROW(quillet::saveCopy(view, out, "notes.txt - AB.txt", searched.string()),
               toolkit::Error);
  EXPECT_EQ(read(searched), "original");
  EXPECT_EQ(read(out / "notes.txt - AB.txt"), "original");

  // Nor the searched file when it is in the folder under the copy's name.
  folder.write("sprawdzone/AB - z pliku.txt", "viewed");
  EXPECT_THROW(
      quillet::saveCopy(view, out, "AB - z pliku.txt", (out / "AB - z pliku.txt").string()),
      toolkit::Error);
  EXPECT_EQ(read(out / "AB - z pliku.txt"), "viewed");

  // An unrelated old copy is still replaced when a searched file is named.
  folder.write("sprawdzone/other.txt - AB.txt", "old copy");
  quillet::saveCopy(view, out, "other.txt - AB.txt", searched.string());
  EXPECT_EQ(read(out / "other.txt - AB.txt"), "line one\r\nline two");
}

TEST_F(SavedCopyFile, AFailedSaveLeavesTheFolderAsItWas) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows limits no file sizes";
  folder.write("sprawdzone/AB - z pliku.txt", "earlier copy");
  view.setText(std::string(std::size_t{64} * 1024, 'x'));
  {
    // The text is 65536 bytes, so writing it fails at the limit of 4096. One save has an earlier
    // copy to keep, the other has none; the block ends the limit before the folder is examined.
    const FileSizeLimit limit(4096);
    EXPECT_THROW(quillet::saveCopy(view, out, "AB - z pliku.txt"), toolkit::Error);
    EXPECT_THROW(quillet::saveCopy(view, out, "CD - z pliku.txt"), toolkit::Error);
  }
  EXPECT_EQ(namesIn(out), std::set<std::string>{"AB - z pliku.txt"});
  EXPECT_EQ(read(out / "AB - z pliku.txt"), "earlier copy");

  // Written whole, the new copy takes the name and nothing else stays.
  quillet::saveCopy(view, out, "AB - z pliku.txt");
  EXPECT_EQ(namesIn(out), std::set<std::string>{"AB - z pliku.txt"});
  EXPECT_EQ(read(out / "AB - z pliku.txt"), std::string(std::size_t{64} * 1024, 'x'));
}

// What saves that died left behind in the folder goes with the next save.
TEST_F(SavedCopyFile, ASaveRemovesTheCopiesOfSavesThatDied) {
  // The name has the form of a save's temporary copy: the prefix, eight hexadecimal digits, a
  // number and ".tmp".
  folder.write("sprawdzone/.quillet-0123abcd-0.tmp", std::string(1000, 'x'));
  quillet::saveCopy(view, out, "AB - z pliku.txt");
  EXPECT_EQ(namesIn(out), std::set<std::string>{"AB - z pliku.txt"});
}

TEST_F(SavedCopyFile, AHardLinkIsReplacedAndTheFileElsewhereKept) {
  const auto elsewhere = folder.write("elsewhere.txt", "not a copy");
  std::filesystem::create_hard_link(elsewhere, out / "AB - z pliku.txt");
  using std::filesystem::perms;
  const perms mode = perms::owner_read | perms::owner_write | perms::group_read;  // 0640
  // Permissions belong to the file and not to the name, so this changes elsewhere.txt too.
  std::filesystem::permissions(out / "AB - z pliku.txt", mode,
                               std::filesystem::perm_options::replace);

  quillet::saveCopy(view, out, "AB - z pliku.txt");

  EXPECT_EQ(read(elsewhere), "not a copy");
  EXPECT_EQ(read(out / "AB - z pliku.txt"), "line one\r\nline two");
  EXPECT_FALSE(std::filesystem::equivalent(elsewhere, out / "AB - z pliku.txt"));
  // One link left means that the copy's name was moved to a new file rather than the shared one
  // rewritten.
  EXPECT_EQ(std::filesystem::hard_link_count(elsewhere), 1u);
  // The new copy keeps the permissions the replaced one had (Windows has no
  // such modes).
  if (!toolkit::platform::kWindows) {
    EXPECT_EQ(std::filesystem::status(out / "AB - z pliku.txt").permissions() & perms::mask, mode);
  }
  EXPECT_EQ(namesIn(out), std::set<std::string>{"AB - z pliku.txt"});
}

/*
 * Drives a directory list over temporary folders and checks its rows, its folder and drive, and
 * the change events it raises. The fixture points the list at its folder and only then sets
 * onChange, so a log holds just what the test itself causes. Tests find rows by text through
 * rowOf, act by mouse, key or setter, and compare the log and the rows afterwards. Errors take two
 * paths: a setter throws to its caller, while a double click sends them to ReportedErrors.
 */
#include "toolkit/widgets/directory_list_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include "testing/core/temp_folder.h"
#include "tests/toolkit/widgets/browser_test_support.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/widgets/browser_item_delegate.h"

namespace fs = std::filesystem;
using toolkit::TDirectoryListBox;

namespace {

// A folder with sub-folders "b", "A" and "c", a hidden one and a file; the
// list shows it, on the volume of the temporary folders.
class DirectoryListBoxTest : public ::testing::Test {
 protected:
  DirectoryListBoxTest() {
    // create_directory makes one level at a time, so "c" has to come before "c/deeper".
    for (const char* name : {"b", "A", "c", ".hidden", "c/deeper"}) {
      fs::create_directory(top.path() / name);
    }
    top.write("file.txt", "x");
    folders.setVolumes({{tempRoot(), ""}});
    folders.setDirectory(top.path());
    folders.setRowHeight(16);
    folders.resize(300, 400);
    folders.show();
    folders.onChange = [this](QObject* sender) {
      EXPECT_EQ(sender, &folders);
      log.calls.push_back("change " + folders.directory().string());
    };
  }

  std::vector<std::string> texts() const {
    std::vector<std::string> result;
    for (int row = 0; row < folders.count(); ++row) {
      result.push_back(folders.item(row)->text().toStdString());
    }
    return result;
  }
  // Gives the first row with the text. For a text that is not shown it gives count(), one past the
  // last row, not -1.
  int rowOf(const std::string& text) const {
    const auto shown = texts();
    return int(std::find(shown.begin(), shown.end(), text) - shown.begin());
  }
  std::vector<std::string> pathTexts(const fs::path& folder) const {
    // The root as the list shows it ("c:\\" on Windows), then each folder.
    std::vector<std::string> result{
        toolkit::platform::folderText(folder.root_path()).toStdString()};
    // For /tmp/ab the result is "/", "tmp", "ab": one text per row of the path.
    for (const auto& part : folder.relative_path()) result.push_back(part.string());
    return result;
  }

  TempFolder top;
  TDirectoryListBox folders;
  EventLog log;
};

TEST_F(DirectoryListBoxTest, ShowsThePathDownToTheFolderThenItsSubFolders) {
  auto expected = pathTexts(top.path());
  // The folder's row is taken before the sub-folders are appended. They follow in an order that
  // ignores case, with the hidden folder and the file left out.
  const int folderRow = int(expected.size()) - 1;
  for (const char* name : {"A", "b", "c"}) expected.push_back(name);
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(folders.currentRow(), folderRow);
  EXPECT_TRUE(folders.item(folderRow)->isSelected());
  EXPECT_EQ(folders.directory(), top.path());
  EXPECT_EQ(folders.drive(), tempRoot());
  for (int row = 0; row < folders.count(); ++row) {
    // Each path row is indented by its row number, and the sub-folders all share one level below
    // the folder. With the folder at row 2, rows 0 to 5 have levels 0, 1, 2, 3, 3, 3.
    EXPECT_EQ(folders.item(row)->data(toolkit::BrowserItemDelegate::kIndentLevelRole).toInt(),
              std::min(row, folderRow + 1));
  }
}

TEST_F(DirectoryListBoxTest, TheFocusedListMarksItsCurrentEntry) {
  const QRect folderRow = folders.visualRect(folders.currentIndex());
  const QRegion marked = whereFocusShows(folders);
  EXPECT_FALSE(marked.isEmpty());
  // Nothing remains after the row is cut away, so the mark lies wholly inside it.
  EXPECT_EQ(marked.subtracted(folderRow), QRegion());
}

TEST_F(DirectoryListBoxTest, SingleClickOnlyMovesTheSelection) {
  clickRow(folders, rowOf("b"));
  EXPECT_EQ(folders.currentRow(), rowOf("b"));
  EXPECT_EQ(folders.directory(), top.path());
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(DirectoryListBoxTest, DoubleClickOrEnterOpensTheEntry) {
  doubleClickRow(folders, rowOf("c"));
  EXPECT_EQ(folders.directory(), top.path() / "c");
  EXPECT_EQ(texts().back(), "deeper");
  EXPECT_EQ(folders.currentRow(), rowOf("c"));

  // With "c" open, its parent is still a row of the path, so Enter there goes back up.
  folders.setCurrentRow(rowOf(top.path().filename().string()));
  QTest::keyClick(&folders, Qt::Key_Return);
  EXPECT_EQ(folders.directory(), top.path());
  EXPECT_EQ(log.take(), (std::vector<std::string>{"change " + (top.path() / "c").string(),
                                                  "change " + top.path().string()}));
}

TEST_F(DirectoryListBoxTest, OpeningTheFolderShownDoesNothing) {
  QTest::keyClick(&folders, Qt::Key_Enter);
  doubleClickRow(folders, folders.currentRow());
  // Another spelling of the same folder, which must not count as a change.
  folders.setDirectory(top.path() / "." / "");
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(DirectoryListBoxTest, AnErrorInTheHandlerOfADoubleClickIsReported) {
  ReportedErrors errors;
  folders.onChange = [](QObject*) { throw toolkit::Error("Disk full"); };
  doubleClickRow(folders, rowOf("A"));
  EXPECT_EQ(errors.messages, (std::vector<std::string>{"Disk full"}));
  EXPECT_EQ(folders.directory(), top.path() / "A");
}

TEST_F(DirectoryListBoxTest, AFolderThatCannotBeReadLeavesTheListAsItWas) {
  const auto before = texts();
  const int row = folders.currentRow();
  // The folder goes from the disk only; its row stays in the list, so the double click below can
  // still aim at it.
  fs::remove(top.path() / "b");
  try {
    folders.setDirectory(top.path() / "b");
    FAIL() << "no error";
  } catch (const toolkit::Error& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_EQ(texts(), before);
  EXPECT_EQ(folders.currentRow(), row);
  EXPECT_EQ(folders.directory(), top.path());

  ReportedErrors errors;
  doubleClickRow(folders, rowOf("b"));
  EXPECT_EQ(errors.messages, (std::vector<std::string>{"File not found"}));
  EXPECT_EQ(texts(), before);
  EXPECT_TRUE(log.calls.empty());
}

// Each volume remembers the folder last shown on it.
class DirectoryListBoxDriveTest : public DirectoryListBoxTest {
 protected:
  // Runs after the base constructor, so these volumes replace the single one set there.
  DirectoryListBoxDriveTest() {
    fs::create_directory(other.path() / "x");
    folders.setVolumes({{tempRoot(), ""}, {other.path(), "drugi"}, {missing, ""}});
  }
  TempFolder other;
  // Declared after other because members are initialised in this order and its path is needed
  // here. The folder is never created.
  const fs::path missing = other.path() / "gone";
};

TEST_F(DirectoryListBoxDriveTest, ChangingTheDriveReturnsToItsRememberedFolder) {
  folders.setDirectory(top.path() / "A");
  folders.setDrive(other.path());
  EXPECT_EQ(folders.directory(), other.path());
  EXPECT_EQ(texts(), (std::vector<std::string>{
                         toolkit::platform::folderText(other.path()).toStdString(), "x"}));
  EXPECT_EQ(folders.currentRow(), 0);
  folders.setDirectory(other.path() / "x");
  log.take();

  folders.setDrive(tempRoot());
  EXPECT_EQ(folders.directory(), top.path() / "A");
  folders.setDrive(other.path());
  EXPECT_EQ(folders.directory(), other.path() / "x");
  folders.setDrive(other.path() / "");  // the same drive: nothing
  EXPECT_EQ(log.take(), (std::vector<std::string>{"change " + (top.path() / "A").string(),
                                                  "change " + (other.path() / "x").string()}));
}

TEST_F(DirectoryListBoxDriveTest, ARememberedFolderThatVanishedGivesWayToTheRoot) {
  folders.setDrive(other.path());
  folders.setDirectory(other.path() / "x");
  folders.setDrive(tempRoot());
  fs::remove(other.path() / "x");
  folders.setDrive(other.path());
  EXPECT_EQ(folders.directory(), other.path());
}

TEST_F(DirectoryListBoxDriveTest, AVolumeThatCannotBeReadChangesNothing) {
  const auto before = texts();
  EXPECT_THROW(folders.setDrive(missing), toolkit::Error);
  EXPECT_EQ(texts(), before);
  EXPECT_EQ(folders.directory(), top.path());
  EXPECT_EQ(folders.drive(), tempRoot());
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(DirectoryListBoxDriveTest, GoingDownIntoAMountFolderKeepsThePathFromTheVolumeShown) {
  // The folder lies both under the root volume and on a volume of its own. setDirectory keeps the
  // drive that was shown rather than switching to the nearer one.
  folders.setDirectory(other.path() / "x");
  EXPECT_EQ(folders.drive(), tempRoot());
  EXPECT_EQ(texts().front(), toolkit::platform::folderText(tempRoot()).toStdString());
}

}  // namespace

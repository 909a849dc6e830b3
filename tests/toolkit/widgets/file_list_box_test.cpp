/*
 * Checks a file list against real folders: when it reads, what it lists, which events it raises
 * and what a failure leaves behind. The fixture fills a folder and starts the process elsewhere,
 * since a successful reading also moves the current directory to the folder listed. Before the
 * first reading setDirectory and setMask only store their values; from then on they read again
 * when the value changes. readFolder brings the list to a known state with an empty log, so that a
 * test can compare the log with the exact events of one action.
 */
#include "toolkit/widgets/file_list_box.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QScrollBar>
#include <QTest>
#include <algorithm>

#include "testing/core/temp_folder.h"
#include "tests/toolkit/widgets/browser_test_support.h"
#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/which_system.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;
using toolkit::TFileListBox;

namespace {

// A folder with three text files, one other file, a hidden file and a
// sub-folder; the list is created elsewhere and pointed at it.
class FileListBoxTest : public ::testing::Test {
 protected:
  FileListBoxTest() {
    for (const char* name : {"b.txt", "A.txt", "c.txt", "notes.doc", ".hidden.txt"}) {
      folder.write(name, name);
    }
    // A folder whose name fits the mask: it must not show up among the files.
    fs::create_directory(folder.path() / "sub.txt");
    fs::current_path(elsewhere.path());
    files.setRowHeight(13);
    files.resize(150, 200);
    files.onChange = [this](QObject* sender) {
      EXPECT_EQ(sender, &files);
      log.calls.push_back("change");
    };
    files.onClick = log.record("click");
  }

  // Points the list at the folder and reads it, leaving the log empty.
  void readFolder(const std::string& mask = "*.txt") {
    files.setDirectory(folder.path());
    files.setMask(mask);
    // Needed for the very first reading, which the two setters do not start, and for reading
    // afresh, without a selection, when neither value has changed.
    files.reread();
    log.take();
  }

  TempFolder folder;
  TempFolder elsewhere;
  TFileListBox files;
  EventLog log;
};

// Asking for the entries reads nothing: the first reading is asked for.
TEST_F(FileListBoxTest, IsFirstReadOnlyWhenAskedTo) {
  files.setDirectory(folder.path());
  files.setMask("*.txt");
  EXPECT_EQ(files.count(), 0);
  EXPECT_TRUE(log.calls.empty());
  EXPECT_EQ(fs::current_path(), elsewhere.path());

  files.readIfNeverRead();
  EXPECT_EQ(files.count(), 3);
  EXPECT_EQ(log.take(), Names{"change"});
  EXPECT_EQ(fs::current_path(), folder.path());
  EXPECT_EQ(files.items(), (Names{"A.txt", "b.txt", "c.txt"}));
  files.readIfNeverRead();
  EXPECT_EQ(files.count(), 3);
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(FileListBoxTest, IsFirstReadWhenFirstShown) {
  fs::current_path(folder.path());
  TFileListBox startUp;
  startUp.onChange = log.record("change");
  startUp.show();
  EXPECT_EQ(log.take(), Names{"change"});
  // A.txt, b.txt, c.txt and notes.doc; the hidden file and the sub-folder are left out.
  EXPECT_EQ(startUp.count(), 4);  // mask "*.*" until set
  startUp.hide();
  startUp.show();
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(FileListBoxTest, FolderAndMaskReReadOnlyWhenChanged) {
  readFolder();
  files.setMask("*.txt");
  files.setDirectory(folder.path() / "");
  EXPECT_TRUE(log.calls.empty());

  files.setMask("*.TXT");  // masks compare exactly
  EXPECT_EQ(log.take(), Names{"change"});
  // File names match without regard to case, so "a*" finds A.txt. The result is sorted as a whole:
  // mask by mask, notes.doc would come first.
  files.setMask("*.doc;a*");
  EXPECT_EQ(files.items(), (Names{"A.txt", "notes.doc"}));
  EXPECT_EQ(log.take(), Names{"change"});

  fs::create_directory(folder.path() / "sub.txt" / "deeper");
  folder.write("sub.txt/d.doc", "d");
  // Moved away first, so that the check below shows that setDirectory itself sets the current
  // directory.
  fs::current_path(elsewhere.path());
  files.setDirectory(folder.path() / "sub.txt");
  EXPECT_EQ(files.items(), Names{"d.doc"});
  EXPECT_EQ(files.mask(), "*.doc;a*");
  EXPECT_EQ(fs::current_path(), folder.path() / "sub.txt");
  EXPECT_EQ(log.take(), Names{"change"});
}

TEST_F(FileListBoxTest, RereadReadsTheFolderAgain) {
  readFolder();
  folder.write("d.txt", "d");
  fs::remove(folder.path() / "A.txt");
  files.reread();
  EXPECT_EQ(files.items(), (Names{"b.txt", "c.txt", "d.txt"}));
  EXPECT_EQ(log.take(), Names{"change"});
}

TEST_F(FileListBoxTest, AFailedReadingKeepsEntriesFolderMaskAndCurrentDirectory) {
  readFolder();
  const fs::path missing = folder.path() / "gone";
  try {
    files.setDirectory(missing);
    FAIL() << "no error";
  } catch (const toolkit::Error& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
  EXPECT_EQ(files.directory(), folder.path());

  // The current directory is moved out of the folder, and the folder then renamed, so that its
  // stored path no longer exists when the list reads it.
  fs::current_path(elsewhere.path());
  fs::rename(folder.path(), elsewhere.path() / "moved");
  EXPECT_THROW(files.setMask("*.*"), toolkit::Error);
  EXPECT_THROW(files.reread(), toolkit::Error);
  EXPECT_EQ(files.mask(), "*.txt");
  EXPECT_EQ(files.items(), (Names{"A.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(fs::current_path(), elsewhere.path());
  EXPECT_TRUE(log.calls.empty());
  // Puts the folder back under the path that the fixture holds for it.
  fs::rename(elsewhere.path() / "moved", folder.path());
}

TEST_F(FileListBoxTest, ItemsAreTheNamesBytes) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows' names are UTF-16: every one is UTF-8";
  const std::string cp1250Name = "\xb9\x9c.txt";  // not UTF-8
  folder.write(cp1250Name, "x");
  readFolder();
  const auto& names = files.items();
  const auto found = std::find(names.begin(), names.end(), cp1250Name);
  ASSERT_NE(found, names.end());
  const int row = int(found - names.begin());
  EXPECT_EQ(files.item(row), cp1250Name);
  EXPECT_EQ(files.model()->index(row, 0).data().toString(), toolkit::displayText(cp1250Name));
  try {
    // The three .txt files and the added one fill rows 0 to 3, so 4 is the first index out of
    // range.
    files.item(4);
    FAIL() << "no error";
  } catch (const toolkit::Error& error) {
    EXPECT_STREQ(error.what(), "List index out of bounds (4)");
  }
  EXPECT_THROW(files.item(-1), toolkit::Error);
}

TEST_F(FileListBoxTest, RemoveEntriesDropsEveryEntryOfTheNameAndRaisesChange) {
  readFolder("*.txt;a*");  // lists A.txt twice
  ASSERT_EQ(files.items(), (Names{"A.txt", "A.txt", "b.txt", "c.txt"}));
  // Logs the count left at each event: 4 entries less both A.txt are 2, less c.txt is 1, and an
  // unknown name still raises change with 1.
  files.onChange = [this](QObject*) { log.calls.push_back(std::to_string(files.count())); };
  files.removeEntries("A.txt");
  files.removeEntries("c.txt");
  files.removeEntries("none.txt");
  EXPECT_EQ(files.items(), Names{"b.txt"});
  EXPECT_EQ(log.take(), (Names{"2", "1", "1"}));
  EXPECT_TRUE(folder.exists("A.txt"));
}

TEST_F(FileListBoxTest, UserSelectionRaisesClickThenChangeWhenThePositionMoved) {
  readFolder();
  files.show();
  clickRow(files, 1);
  EXPECT_EQ(log.take(), (Names{"click", "change"}));
  EXPECT_EQ(files.fileName(), (folder.path() / "b.txt").string());
  clickRow(files, 1);
  EXPECT_EQ(log.take(), Names{"click"});
  QTest::keyClick(&files, Qt::Key_Down);
  EXPECT_EQ(log.take(), (Names{"click", "change"}));
  EXPECT_EQ(files.fileName(), (folder.path() / "c.txt").string());
  QTest::keyClick(&files, Qt::Key_Down);  // already on the last entry
  EXPECT_TRUE(log.calls.empty());

  files.reread();  // forgets the selection and the position
  EXPECT_EQ(files.fileName(), "");
  clickRow(files, 2);
  // The first change comes from reread. The click on row 2 then counts as a move although row 2
  // was the position before, because reread had cleared it.
  EXPECT_EQ(log.take(), (Names{"change", "click", "change"}));
}

TEST_F(FileListBoxTest, PressingOnOneEntryAndReleasingOnAnotherRaisesClickThenChange) {
  for (const bool multiSelect : {false, true}) {
    SCOPED_TRACE(multiSelect ? "multiple selection" : "single selection");
    files.setMultiSelect(multiSelect);
    // Reading again clears the position, so the drag to row 2 counts as a move in the second round
    // too.
    readFolder();
    files.show();
    dragAcrossRows(files, 0, 2);
    EXPECT_EQ(log.take(), (Names{"click", "change"}));
    EXPECT_EQ(files.fileName(), (folder.path() / "c.txt").string());
    dragAcrossRows(files, 2, 2);  // a plain click raises one click, as always
    EXPECT_EQ(log.take(), Names{"click"});
  }
}

TEST_F(FileListBoxTest, TheFirstArrowKeyAfterTabbingInSelectsTheFirstEntry) {
  readFolder();
  files.show();
  QFocusEvent tabbedIn(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(&files, &tabbedIn);
  QTest::keyClick(&files, Qt::Key_Down);
  // Tabbing in selects nothing, so Down goes to row 0 instead of moving on to row 1.
  EXPECT_EQ(files.itemIndex(), 0);
  EXPECT_EQ(log.take(), (Names{"click", "change"}));
}

TEST_F(FileListBoxTest, TheFocusedListMarksTheFirstRowBeforeAnythingIsSelected) {
  for (const std::string mask : {"*.txt", "*.none"}) {
    SCOPED_TRACE(mask);
    readFolder(mask);
    files.show();
    // Worked out from the viewport and the row height, because with the mask "*.none" there is no
    // entry whose visualRect could be asked for.
    const QRect firstRow(0, 0, files.viewport()->width(), files.rowHeight());
    const QRegion marked = whereFocusShows(files);
    EXPECT_FALSE(marked.isEmpty());
    EXPECT_EQ(marked.subtracted(firstRow), QRegion());
  }
}

TEST_F(FileListBoxTest, LongNamesAreCutAtTheEdgeWhicheverNameComesFirst) {
  const std::string longName(60, 'n');
  // In the first round both names are long; in the second the short "0.txt" sorts ahead, so a
  // width taken from the first entry alone would not fit the other.
  for (const std::string& first : {longName + "1.txt", std::string("0.txt")}) {
    SCOPED_TRACE(first);
    TempFolder names;
    names.write(first, "x");
    names.write(longName + "2.txt", "x");
    files.setDirectory(names.path());
    files.setMask("*.txt");
    files.reread();
    files.show();
    EXPECT_EQ(files.horizontalScrollBar()->maximum(), 0);
    for (int row = 0; row < files.count(); ++row) {
      EXPECT_LE(files.visualRect(files.model()->index(row, 0)).right(),
                files.viewport()->rect().right());
    }
  }
}

TEST_F(FileListBoxTest, AnErrorInTheClickHandlerIsReportedAndSkipsChange) {
  readFolder();
  files.show();
  ReportedErrors errors;
  files.onClick = [](QObject*) { throw toolkit::Error("Cannot open file"); };
  clickRow(files, 0);
  EXPECT_EQ(errors.messages, Names{"Cannot open file"});
  // onClick is replaced here, so an entry could only come from onChange: the throw in the click
  // handler kept it from running.
  EXPECT_TRUE(log.calls.empty());
}

TEST_F(FileListBoxTest, MultipleSelectionNamesTheFocusedEntryOnlyWhileItIsSelected) {
  files.setMultiSelect(true);
  readFolder();
  files.show();
  clickRow(files, 0);
  clickRow(files, 2, Qt::ShiftModifier);
  EXPECT_TRUE(files.isSelected(0) && files.isSelected(1) && files.isSelected(2));
  EXPECT_EQ(files.fileName(), (folder.path() / "c.txt").string());

  // A plain click drops the earlier selection, and Ctrl then adds a single row to it.
  clickRow(files, 1);
  EXPECT_FALSE(files.isSelected(0) || files.isSelected(2));
  clickRow(files, 2, Qt::ControlModifier);
  EXPECT_TRUE(files.isSelected(1) && files.isSelected(2));
  EXPECT_EQ(files.fileName(), (folder.path() / "c.txt").string());

  log.take();
  clickRow(files, 2, Qt::ControlModifier);  // unselects the focused entry
  EXPECT_EQ(files.itemIndex(), 2);
  EXPECT_TRUE(files.isSelected(1));
  EXPECT_FALSE(files.isSelected(2));
  // The position stays on row 2 and no change is raised; the name is empty because the entry there
  // is no longer selected, though b.txt still is.
  EXPECT_EQ(files.fileName(), "");
  EXPECT_EQ(log.take(), Names{"click"});
}

}  // namespace

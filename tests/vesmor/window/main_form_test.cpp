/*
 * Drives the main window with real key, mouse and wheel events over a temporary folder, and checks
 * the lists, labels, gauge and preview against the files on disk and the process's current
 * directory. Files are written before start(), because the folder is read when the window is first
 * shown; start(false) leaves it unshown for tests that must look or set something up before that.
 * Message boxes are recorded in boxes, so a test that expects no error checks that the record is
 * empty. The tests of Button1 wrap the file list's onChange, which runs in the middle of the
 * click, to see the window while files are being deleted.
 */
#include "vesmor/window/main_form.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "testing/core/deep_folder.h"
#include "testing/core/system_texts.h"
#include "testing/widgets/run_until_ended.h"
#include "testing/widgets/wheel_input.h"
#include "tests/vesmor/window/main_window_fixture.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/start_folder.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/widgets/busy_scope.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/set_aside.h"
#include "vesmor/window/window_pass_operations.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace fs = std::filesystem;

namespace {

using MainFormTest = MainWindowTest;

// Line breaks come back as \n whatever the file held, so the expected texts below contain no \r.
std::string memo1Text(const TForm1& form) { return form.Memo1->toPlainText().toStdString(); }

// --- start-up -------------------------------------------------------------

TEST_F(MainFormTest, FirstShowListsTheStartUpFoldersTextFilesAndSetsTheGaugesMaximum) {
  // The mask ignores case, so A.TXT is listed; c.doc fails the mask and .hidden.txt is left out
  // although it matches.
  for (const char* name : {"b.txt", "A.TXT", "c.doc", ".hidden.txt"}) folder.write(name, name);
  // A folder whose name matches the mask: it must not be listed or counted as a file.
  fs::create_directory(folder.path() / "sub.txt");
  start(false);
  EXPECT_EQ(pliki(), "...");  // nothing is read before the window is shown
  form->show();

  EXPECT_EQ(form->FileListBox1->items(), (Names{"A.TXT", "b.txt"}));
  EXPECT_EQ(pliki(), "2");
  EXPECT_EQ(form->Gauge1->maxValue(), 2);
  EXPECT_EQ(form->Gauge1->percent(), 0);
  EXPECT_EQ(fs::current_path(), folder.path());
  EXPECT_EQ(form->DirectoryListBox1->directory(), folder.path());
  EXPECT_EQ(form->DriveComboBox1->drive(), form->DirectoryListBox1->drive());
  EXPECT_EQ(form->FilterComboBox1->currentText(), "Pliki tekstowe ( *.txt )");
  EXPECT_EQ(form->Label3->caption(), "...");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(MainFormTest, AFolderWithoutTextFilesShowsNoneAndAGaugeAtZero) {
  folder.write("notes.doc", "x");
  start();
  EXPECT_EQ(form->FileListBox1->count(), 0);
  EXPECT_EQ(pliki(), "0");
  // An empty list gives the gauge a maximum of 0, and its percentage must still come out as 0.
  EXPECT_EQ(form->Gauge1->maxValue(), 0);
  EXPECT_EQ(form->Gauge1->percent(), 0);
}

TEST_F(MainFormTest, TheWindowStartsInTheFolderTheCommandLineNames) {
  // The folder of a file, and one deeper than Windows' current directory
  // holds (MAX_PATH), which the program's current folder is then alone.
  fs::create_directory(folder.path() / toolkit::platform::pathOfBytes("g\xC4\x99\xC5\x9B"));
  const DeepFolder deepFolder(folder.path() / toolkit::platform::pathOfBytes("g\xC4\x99\xC5\x9B"),
                              300);
  const fs::path& deep = deepFolder.path();
  for (const char* name : {"a.txt", "b.txt"}) std::ofstream(deep / name) << name;
  // The first argument names a file, whose folder is to be opened, the second the folder itself;
  // both must end in the same place.
  for (const fs::path& argument : {deep / "b.txt", deep}) {
    // Steps back out, so that the second round cannot pass merely because the first left the
    // program in the deep folder.
    fs::current_path(folder.path());
    toolkit::enterStartFolder(toolkit::platform::bytesOf(argument));
    // A window of its own instead of the fixture's, created after the start folder was entered.
    TForm1 started;
    started.show();
    EXPECT_EQ(started.FileListBox1->items(), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(started.DirectoryListBox1->directory(), deep);
    // Asked through the toolkit and not fs::current_path(), since the system's own current
    // directory cannot hold a path this long on Windows.
    EXPECT_EQ(toolkit::currentFolder(), deep);
  }
  EXPECT_TRUE(boxes.calls().empty());
}

// --- the folder browser ---------------------------------------------------

TEST_F(MainFormTest, PickingEveryFileListsThemAndPickingItAgainChangesNothing) {
  for (const char* name : {"a.txt", "b.doc", "c", ".hidden"}) folder.write(name, name);
  start();
  ASSERT_EQ(pliki(), "1");

  QTest::keyClick(form->FilterComboBox1, Qt::Key_Down);
  EXPECT_EQ(form->FilterComboBox1->currentText(), "Wszystkie pliki ( *.* )");
  // The mask *.* also takes c, which has no dot, but still leaves out the hidden file.
  EXPECT_EQ(form->FileListBox1->items(), (Names{"a.txt", "b.doc", "c"}));
  EXPECT_EQ(pliki(), "3");
  EXPECT_EQ(form->Gauge1->maxValue(), 3);

  folder.write("d.txt", "d");  // a re-read would find it
  // Emitted by hand with the index that is already current, as when the user opens the list and
  // picks the same entry.
  emit form->FilterComboBox1->activated(1);
  EXPECT_EQ(pliki(), "3");
  EXPECT_EQ(form->FileListBox1->count(), 3);

  QTest::keyClick(form->FilterComboBox1, Qt::Key_Up);
  // A real change of mask reads the folder again, so d.txt appears now.
  EXPECT_EQ(form->FileListBox1->items(), (Names{"a.txt", "d.txt"}));
  EXPECT_EQ(pliki(), "2");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(MainFormTest, DoubleClickingASubFolderListsItsFilesAndMakesItTheCurrentDirectory) {
  folder.write("a.txt", "a");
  fs::create_directory(folder.path() / "podkatalog");
  for (const char* name : {"x.txt", "y.txt", "z.txt"})
    folder.write(std::string("podkatalog/") + name, name);
  start();
  ASSERT_EQ(pliki(), "1");

  // The sub-folder is the last row, below those of the folders that lead to it.
  const int subFolderRow = form->DirectoryListBox1->count() - 1;
  doubleClickRow(*form->DirectoryListBox1, subFolderRow);
  EXPECT_EQ(form->DirectoryListBox1->directory(), folder.path() / "podkatalog");
  EXPECT_EQ(form->FileListBox1->directory(), folder.path() / "podkatalog");
  EXPECT_EQ(pliki(), "3");
  EXPECT_EQ(form->Gauge1->maxValue(), 3);
  EXPECT_EQ(fs::current_path(), folder.path() / "podkatalog");

  // Bare names now resolve there: a click previews the sub-folder's file.
  clickRow(*form->FileListBox1, 1);
  EXPECT_EQ(memo1Text(*form), "y.txt");
  EXPECT_TRUE(boxes.calls().empty());
}

// A second volume stands for another drive: a temporary folder of its own.
class DriveTest : public MainFormTest {
 protected:
  // Sets up two volumes, the first holding the test folder and the second rooted at secondRoot,
  // which need not exist. Both boxes must get the same volumes, and get them before show(), when
  // the window first reads its folder. A failed ASSERT here leaves only this helper, not the test
  // that called it.
  void startWithVolumes(const fs::path& secondRoot) {
    folder.write("a.txt", "a");
    start(false);
    const std::vector<toolkit::Volume> volumes{{tempRoot(), "System"}, {secondRoot, "Drugi"}};
    form->DriveComboBox1->setVolumes(volumes);
    form->DirectoryListBox1->setVolumes(volumes);
    form->show();
    ASSERT_EQ(pliki(), "1");
  }

  TempFolder second;
};

TEST_F(DriveTest, PickingAnotherDriveShowsItsFolderAndPickingTheSameDoesNothing) {
  second.write("b.txt", "b");
  second.write("c.txt", "c");
  startWithVolumes(second.path());

  QTest::keyClick(form->DriveComboBox1, Qt::Key_Down);
  EXPECT_EQ(form->DirectoryListBox1->directory(), second.path());
  EXPECT_EQ(form->FileListBox1->items(), (Names{"b.txt", "c.txt"}));
  EXPECT_EQ(pliki(), "2");
  EXPECT_EQ(form->Gauge1->maxValue(), 2);
  EXPECT_EQ(fs::current_path(), second.path());

  // Put there to expose a needless re-read: the drive picked next is the current one, so the count
  // has to stay at 2 with three files on disk.
  second.write("d.txt", "d");
  emit form->DriveComboBox1->activated(1);
  EXPECT_EQ(pliki(), "2");

  // Back on the first drive, its last folder is shown again.
  QTest::keyClick(form->DriveComboBox1, Qt::Key_Up);
  EXPECT_EQ(form->DirectoryListBox1->directory(), folder.path());
  EXPECT_EQ(pliki(), "1");
  EXPECT_EQ(fs::current_path(), folder.path());
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(DriveTest, AnUnreadableDriveIsReportedAndLeavesAllButTheSelectorAsItWas) {
  // The second volume's root is never created, so reading it fails as a drive without a disk
  // would.
  startWithVolumes(second.path() / "no medium");

  QTest::keyClick(form->DriveComboBox1, Qt::Key_Down);
  EXPECT_EQ(boxes.calls(), std::vector<Call>{errorBox("File not found.")});
  // The selector stays on the drive the user picked, while both lists, the count, the gauge and
  // the current directory remain with the first.
  EXPECT_EQ(form->DriveComboBox1->currentIndex(), 1);
  EXPECT_EQ(form->DirectoryListBox1->directory(), folder.path());
  EXPECT_EQ(form->FileListBox1->directory(), folder.path());
  EXPECT_EQ(form->FileListBox1->items(), Names{"a.txt"});
  EXPECT_EQ(pliki(), "1");
  EXPECT_EQ(form->Gauge1->maxValue(), 1);
  EXPECT_EQ(fs::current_path(), folder.path());
}

TEST_F(MainFormTest, AVanishedFolderIsReportedAndTheListKeepsItsEntries) {
  TempFolder elsewhere;
  folder.write("a.txt", "a");
  folder.write("b.doc", "b");
  start();
  // Moves the process out first, as Windows does not let a process's current directory be renamed.
  // It also gives the last check its meaning: a failed read must not change the current directory.
  fs::current_path(elsewhere.path());
  fs::rename(folder.path(), elsewhere.path() / "moved");

  QTest::keyClick(form->FilterComboBox1, Qt::Key_Down);
  EXPECT_EQ(boxes.calls(), std::vector<Call>{errorBox("File not found.")});
  EXPECT_EQ(form->FileListBox1->items(), Names{"a.txt"});
  // The mask stays with the entries it produced, although the filter box has been moved to the
  // next one.
  EXPECT_EQ(form->FileListBox1->mask(), "*.txt");
  EXPECT_EQ(pliki(), "1");
  EXPECT_EQ(fs::current_path(), elsewhere.path());
  // Gives the folder its path back while elsewhere, a local that goes before the fixture's folder,
  // still exists.
  fs::rename(elsewhere.path() / "moved", folder.path());
}

// --- preview --------------------------------------------------------------

TEST_F(MainFormTest, AClickOrAnArrowKeyPreviewsTheSelectedFile) {
  // The two files hold CR LF, a lone CR and a final LF between them. Each is shown as one line
  // break, and the final one is kept: drugi\rplik\n becomes drugi\nplik\n.
  folder.write("a.txt", "pierwszy\r\nplik");
  folder.write("b.txt", "drugi\rplik\n");
  folder.write("c.txt", "trzeci");
  start();

  clickRow(*form->FileListBox1, 0);
  EXPECT_EQ(memo1Text(*form), "pierwszy\nplik");
  clickRow(*form->FileListBox1, 2);
  EXPECT_EQ(memo1Text(*form), "trzeci");
  // Up from row 2 selects row 1, b.txt.
  QTest::keyClick(form->FileListBox1, Qt::Key_Up);
  EXPECT_EQ(memo1Text(*form), "drugi\nplik\n");
  EXPECT_EQ(pliki(), "3");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(MainFormTest, PreviewingAVanishedFileIsReportedAndKeepsTheShownText) {
  folder.write("a.txt", "a");
  folder.write("b.txt", "b");
  start();
  clickRow(*form->FileListBox1, 0);
  // Removed after the list was read, so its row is still there to be clicked.
  fs::remove(folder.path() / "b.txt");

  clickRow(*form->FileListBox1, 1);
  const std::string path = (folder.path() / "b.txt").string();
  EXPECT_EQ(boxes.calls(), std::vector<Call>{errorBox("Cannot open file \"" + path + "\". " +
                                                      fileNotFoundDescription() + ".")});
  EXPECT_EQ(memo1Text(*form), "a");
}

#ifdef _WIN32
// A file another program holds without sharing cannot be previewed, and the
// report says why in the system's own words (a sharing violation), not in
// the C runtime's POSIX ones.
TEST_F(MainFormTest, PreviewingAFileHeldElsewhereReportsTheSystemsOwnText) {
  folder.write("a.txt", "a");
  folder.write("b.txt", "b");
  start();
  clickRow(*form->FileListBox1, 0);
  // Share mode 0 refuses other attempts to open the file until the handle is closed.
  const HANDLE holder = CreateFileW((folder.path() / "b.txt").c_str(), GENERIC_WRITE, 0, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(holder, INVALID_HANDLE_VALUE);

  clickRow(*form->FileListBox1, 1);
  // Closed before any expectation is checked, so that no failure can leave the file held when the
  // folder is cleaned up.
  CloseHandle(holder);
  const std::string description = toolkit::systemErrorDescription(
      toolkit::SystemError::ofCode(static_cast<int>(ERROR_SHARING_VIOLATION)));
  const std::string path = toolkit::platform::bytesOf(folder.path() / "b.txt");
  EXPECT_EQ(boxes.calls(),
            std::vector<Call>{errorBox("Cannot open file \"" + path + "\". " + description + ".")});
  EXPECT_EQ(description.find("Device or resource busy"), std::string::npos) << description;
  EXPECT_EQ(memo1Text(*form), "a");
}
#endif

TEST_F(MainFormTest, ACtrlClickThatUnselectsTheFileKeepsThePreviewWithoutAnError) {
  folder.write("a.txt", "a");
  folder.write("b.txt", "b");
  start();
  clickRow(*form->FileListBox1, 0);
  ASSERT_EQ(memo1Text(*form), "a");

  // The click takes the selection away and leaves no file name. The preview must then do nothing,
  // not try to open an empty path.
  clickRow(*form->FileListBox1, 0, Qt::ControlModifier);
  EXPECT_EQ(form->FileListBox1->fileName(), "");
  EXPECT_EQ(memo1Text(*form), "a");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(MainFormTest, PressingOnOneFileAndReleasingOnAnotherPreviewsTheOneSelected) {
  folder.write("a.txt", "a");
  folder.write("b.txt", "b");
  folder.write("c.txt", "c");
  start();
  clickRow(*form->FileListBox1, 0);

  // Row 0 is already selected, the press lands on it, and the release on row 2 moves the
  // selection. The preview follows the selection and not the row that was pressed.
  dragAcrossRows(*form->FileListBox1, 0, 2);
  EXPECT_EQ(form->FileListBox1->fileName(), (folder.path() / "c.txt").string());
  EXPECT_EQ(memo1Text(*form), "c");
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(MainFormTest, TheWheelChangesTheFilterOnlyWhileTheFilterHasTheFocus) {
  folder.write("a.txt", "a");
  folder.write("b.doc", "b");
  start();
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  // The first half depends on the focus being elsewhere; with the filter focused the wheel would
  // rightly change it.
  ASSERT_EQ(form->focusWidget(), form->FileListBox1);

  turnWheelOneNotchDown(*form->FilterComboBox1);
  EXPECT_EQ(form->FilterComboBox1->currentIndex(), 0);
  EXPECT_EQ(form->FileListBox1->mask(), "*.txt");
  EXPECT_EQ(pliki(), "1");
  // Turning the wheel over the filter must not give it the focus either, or the next notch would
  // change the mask.
  EXPECT_EQ(form->focusWidget(), form->FileListBox1);

  form->FilterComboBox1->setFocus();
  turnWheelOneNotchDown(*form->FilterComboBox1);
  EXPECT_EQ(form->FileListBox1->mask(), "*.*");
  EXPECT_EQ(pliki(), "2");
}

// --- removing duplicates --------------------------------------------------

// Texts A, B, A, A, B, B: the first pass deletes c, e and a, the second f.
class Button1Test : public MainFormTest {
 protected:
  void startWithDuplicates() {
    // Line ends do not count in the comparison: "A\n", "A" and "A\r\n" are one text, "B" and "B\r"
    // another. Six files thus hold two texts, and four of them have to go.
    const char* texts[][2] = {{"a.txt", "A\n"},   {"b.txt", "B"}, {"c.txt", "A"},
                              {"d.txt", "A\r\n"}, {"e.txt", "B"}, {"f.txt", "B\r"}};
    for (const auto& [name, text] : texts) folder.write(name, text);
    start();
    // What `pliki` showed after each reading of the list.
    const toolkit::EventHandler change = form->FileListBox1->onChange;
    // The window's own handler runs first, because it updates the count that pliki() then reads.
    // The wrapper is installed after start(), so the first listing is not recorded.
    form->FileListBox1->onChange = [this, change](QObject* sender) {
      change(sender);
      pliki_.push_back(pliki());
      if (duringChange_) duringChange_();
    };
  }

  // Clicks Button1, from when waitForARedraw() counts.
  void clickButton1() {
    // Set before the click, since mouseClick() returns only after the passes have run, and the
    // waits happen inside them.
    lastWait_ = Steady::now();
    QTest::mouseClick(form->Button1, Qt::LeftButton);
  }

  // Waits long enough for the window to redraw before the passes go on: past
  // the refresh interval, and past the work a repaint asks for after it. The
  // time since the click or the last wait holds the last repaint, however
  // slow the build (a sanitizer's) or a busy machine makes it.
  void waitForARedraw() {
    // Takes the longer of two limits: the fixed refresh interval, and the time since the last mark
    // multiplied by the work owed per repaint. On a quick machine the first decides, on a slow one
    // the second.
    const auto wait = std::max<Steady::duration>(
        toolkit::BusyScope::kRefreshInterval,
        toolkit::BusyScope::kWorkPerRepaint * (Steady::now() - lastWait_));
    // The extra 10 ms puts the wait past the limit and not just on it.
    std::this_thread::sleep_for(wait + std::chrono::milliseconds(10));
    // Marked after the sleep. Otherwise each wait would count the one before it and multiply it,
    // and the waits would grow from one deletion to the next.
    lastWait_ = Steady::now();
  }

  // The count shown after each run of onChange, once startWithDuplicates() has wrapped it.
  Names pliki_;
  // Runs at the end of each onChange, still inside the click. Left empty, it is skipped.
  std::function<void()> duringChange_;

 private:
  using Steady = std::chrono::steady_clock;
  // Stays at the clock's epoch until clickButton1() sets it. A wait before that would be a
  // multiple of the whole time since the epoch, so a test that waits has to click through
  // clickButton1().
  Steady::time_point lastWait_;
};

TEST_F(Button1Test, DeletesAllButOneFileOfEachTextWithTheCountFollowing) {
  startWithDuplicates();
  clickRow(*form->FileListBox1, 1);  // a preview before the click
  // Drops anything the preview click recorded, so that only the deletions are left.
  pliki_.clear();

  QTest::mouseClick(form->Button1, Qt::LeftButton);
  for (const char* gone : {"a.txt", "c.txt", "e.txt", "f.txt"}) EXPECT_FALSE(folder.exists(gone));
  EXPECT_TRUE(folder.exists("b.txt"));
  EXPECT_TRUE(folder.exists("d.txt"));
  EXPECT_EQ(form->FileListBox1->items(), (Names{"b.txt", "d.txt"}));
  // Six files to begin with: c leaves 5, e leaves 4, a leaves 3, and f in the second pass leaves
  // 2.
  EXPECT_EQ(pliki_, (Names{"5", "4", "3", "2"}));
  EXPECT_EQ(pliki(), "2");
  EXPECT_EQ(form->Gauge1->maxValue(), 2);
  EXPECT_EQ(form->Gauge1->progress(), 2);
  // The last turn of the last pass stays on show: the second of the two files left, with the gauge
  // at 2 of 2.
  EXPECT_EQ(form->Label3->caption(), "Nr : 2 - d.txt");
  // The preview of b.txt made before the click is gone: the memo is empty once the passes are
  // over.
  EXPECT_EQ(memo1Text(*form), "");
  EXPECT_TRUE(boxes.calls().empty());
}

// A file that a Vesmor which then crashed had set aside gets its name back
// as the folder is listed: it is listed, counted, and compared by the click.
TEST_F(Button1Test, AFileACrashLeftAsideIsListedCountedAndCompared) {
  folder.write("a.txt", "same\n");
  folder.write("b.txt", "same\n");
  folder.write("c.txt", "other\n");
  std::string hidden;
  {
    // Stands for the crashed program's journal, in the default folder, where the window finds it
    // at start-up.
    vesmor::DeletionJournal crashed(vesmor::DeletionJournal::defaultFolder());
    toolkit::FileStatus b;
    // Read while b.txt still has its name; after the rename below there would be nothing to find
    // under it.
    ASSERT_TRUE(toolkit::platform::statusOfName(toolkit::Folder(folder.path()), "b.txt", false, b));
    hidden = vesmor::privateNameFor(crashed.session(), "b.txt", false);
    // The record is written before the rename, so that a crash between the two still leaves word
    // of where the file went.
    crashed.settingAside(toolkit::Folder(folder.path()), hidden, "b.txt", "a.txt", b);
    std::filesystem::rename(folder.path() / "b.txt", folder.path() / hidden);
  }  // its lock goes with it, as with a process that ended
  start();
  EXPECT_EQ(form->FileListBox1->items(), (Names{"a.txt", "b.txt", "c.txt"}));
  EXPECT_EQ(pliki(), "3");

  QTest::mouseClick(form->Button1, Qt::LeftButton);

  // b.txt, once restored, is compared like the others and deleted as a copy of a.txt. The check
  // after this makes sure that it did not stay behind under its hidden name.
  EXPECT_EQ(form->FileListBox1->items(), (Names{"a.txt", "c.txt"}));
  EXPECT_EQ(pliki(), "2");
  EXPECT_FALSE(folder.exists(hidden));
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(Button1Test, Label3AndMemo1FollowThePassesWhileTheyRunAndInputIsIgnored) {
  startWithDuplicates();
  int exits = 0;
  // Replaces the exit button's handler with a counter, so that a press reaching the button during
  // the passes shows up in the test.
  form->BitBtn2->onClick = [&](QObject*) { ++exits; };
  Names label3Seen, memo1Seen;
  duringChange_ = [&] {
    label3Seen.push_back(form->Label3->caption());
    memo1Seen.push_back(memo1Text(*form));
    // The user presses Esc and waits long enough for the window to redraw.
    QCoreApplication::postEvent(form->FileListBox1,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    waitForARedraw();
  };

  clickButton1();
  // Each deletion after the first came after a redraw, which showed the turn
  // then running: the reference files of the deleting turns were a, b, d, b.
  EXPECT_EQ(label3Seen.size(), 4u);
  // What Memo1 shows for each reference file, by name. The CR LF of d.txt reads as \n here, so
  // a.txt and d.txt look alike.
  const std::map<std::string, std::string> shownText{
      {"a.txt", "A\n"}, {"b.txt", "B"}, {"d.txt", "A\n"}};
  // Starts at 1 because the first deletion comes before any wait, when no redraw need have shown
  // the running turn yet.
  for (std::size_t i = 1; i < label3Seen.size(); ++i) {
    const std::string& caption = label3Seen[i];
    ASSERT_NE(caption, "...");
    // Takes what follows the last space: "Nr : 2 - d.txt" gives "d.txt". This works because the
    // test's file names contain no spaces.
    const std::string reference = caption.substr(caption.rfind(' ') + 1);
    // Has to stop the test here, since at() on the next line would throw for an unknown name.
    ASSERT_TRUE(shownText.count(reference)) << caption;
    EXPECT_EQ(memo1Seen[i], shownText.at(reference)) << caption;
  }
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(form->isVisible());
  EXPECT_EQ(form->FileListBox1->items(), (Names{"b.txt", "d.txt"}));
}

// Memo1 shows a turn's text from the file that keeps it to the end of the
// pass, never from the reference itself when that goes later: a deletion
// may be opening it (on Windows an open file cannot be deleted). The texts
// differ here only to tell which file was read.
TEST_F(Button1Test, Memo1ReadsTheReferencesTextFromTheFileThatKeepsIt) {
  folder.write("a.txt", "copy\n");
  folder.write("d.txt", "kept\n");
  start();
  // Built directly on the window's controls, so that each pair of reference and holder can be
  // tried without a click or a deletion.
  vesmor::WindowPassOperations ops(*form->FileListBox1, *form->Label3, *form->Memo1, *form->Memo2,
                                   *form->Gauge1);
  const struct {
    const char* reference;
    const char* holder;
    const char* shown;
  } cases[] = {{"a.txt", "d.txt", "kept\n"},
               {"d.txt", "d.txt", "kept\n"},
               {"a.txt", "gone.txt", "copy\n"}};  // the holder unreadable: the reference
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.reference) + " kept in " + c.holder);
    // The first two cases expect the same text, so without this the second could pass on what the
    // first left behind.
    form->Memo1->clear();
    {
      // Ends with this block, so the check below looks at the text that remains after the run.
      const vesmor::WindowPassOperations::Run run(ops);
      ops.showReferenceFile(c.reference, c.holder);
    }
    EXPECT_EQ(memo1Text(*form), c.shown);
  }
}

// Records which names the list drew at each of its paints, drawing them with
// the list's own delegate.
class PaintedNames : public QStyledItemDelegate {
 public:
  // Keeps the list's present delegate before replacing it, as drawing still goes through that one.
  // Qt does not take ownership of a delegate, so the old one lives on and this object can be a
  // local in the test. The filter sits on the viewport because that is where an item view receives
  // its paint events.
  explicit PaintedNames(QAbstractItemView& list) : list_(list), drawer_(list.itemDelegate()) {
    list.setItemDelegate(this);
    list.viewport()->installEventFilter(this);
  }

  struct Paint {
    std::vector<std::string> listed;  // the list's entries when it was painted
    std::vector<std::string> drawn;
  };
  // Mutable because Qt declares the delegate's paint() const, and that is where the names are
  // added.
  mutable std::vector<Paint> paints;  // drawing adds to the last one

  // Sees the paint event before the viewport does, so a new entry is open by the time the delegate
  // draws the rows. Returning false lets the painting go on.
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      auto& files = dynamic_cast<toolkit::TFileListBox&>(list_);
      paints.push_back({files.items(), {}});
    }
    return false;
  }
  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // A row drawn before any paint event was recorded has no entry to go into; it is drawn without
    // being noted.
    if (!paints.empty()) {
      paints.back().drawn.push_back(index.data().toString().toStdString());
    }
    drawer_->paint(painter, option, index);
  }
  // Passed on so that the rows keep their usual height while the names are recorded.
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return drawer_->sizeHint(option, index);
  }

 private:
  QAbstractItemView& list_;
  // Still owned by whoever made it; only used here.
  QAbstractItemDelegate* drawer_;
};

TEST_F(Button1Test, EachRedrawDuringTheClickShowsTheNamesLeftInTheList) {
  // Twelve files with four texts, three of each: i % 4 gives k10, k14 and k18 "text 0". Counting
  // from 10 keeps the numbers at two digits, so the order by name is the order of i.
  for (int i = 0; i < 12; ++i) {
    const std::string text = "text " + std::to_string(i % 4);
    folder.write("k" + std::to_string(10 + i) + ".txt", text);
  }
  start();
  PaintedNames painted(*form->FileListBox1);
  // The capture copies the old handler before the assignment replaces it, so the new one can call
  // it without calling itself.
  form->FileListBox1->onChange = [this, change = form->FileListBox1->onChange](QObject* sender) {
    change(sender);
    waitForARedraw();
  };

  clickButton1();
  ASSERT_EQ(form->FileListBox1->count(), 4);
  // Going from 12 files to 4 takes 8 deletions, and the wait after each gives the window time for
  // at least one repaint.
  ASSERT_GE(painted.paints.size(), 8u);
  for (const auto& paint : painted.paints) {
    SCOPED_TRACE(paint.listed.size());
    EXPECT_FALSE(paint.drawn.empty());
    // Each name drawn must be in the list as it stood at that paint; a row left over from before a
    // deletion would name a file already gone. The reverse is not asked, as a paint may cover only
    // part of the list.
    for (const auto& name : paint.drawn) {
      EXPECT_NE(std::find(paint.listed.begin(), paint.listed.end(), name), paint.listed.end())
          << name;
    }
  }
}

TEST_F(Button1Test, AReferenceFileThatVanishedEndsTheClickWithItsNameShown) {
  folder.write("a.txt", "A");
  folder.write("b.txt", "B");
  folder.write("c.txt", "A");
  start();
  clickRow(*form->FileListBox1, 1);
  // The list still holds a.txt, which is the first reference file, so the click fails in its first
  // turn.
  fs::remove(folder.path() / "a.txt");

  QTest::mouseClick(form->Button1, Qt::LeftButton);
  const std::string path = (folder.path() / "a.txt").string();
  EXPECT_EQ(boxes.calls(), std::vector<Call>{errorBox("Cannot open file \"" + path + "\". " +
                                                      fileNotFoundDescription() + ".")});
  // The label is set before the file is opened, so it names the file that failed.
  EXPECT_EQ(form->Label3->caption(), "Nr : 1 - a.txt");
  EXPECT_EQ(memo1Text(*form), "B");  // the failed load left the preview
  // c.txt has the text a.txt had, but the click ended before anything could be compared with it.
  EXPECT_TRUE(folder.exists("c.txt"));
  // The list is not read again after the failure, so the vanished file is still counted.
  EXPECT_EQ(pliki(), "3");
}

// --- ending the program ---------------------------------------------------

TEST_F(MainFormTest, EscTheExitButtonAndTheCloseBoxEndTheProgram) {
  folder.write("a.txt", "a");
  start(false);
  // Esc has to work from each of these controls, including the memo and the lists, which handle
  // keys of their own. The same window is run again each time, so ending the program must leave it
  // usable.
  for (QWidget* focus : std::initializer_list<QWidget*>{form->FileListBox1, form->DirectoryListBox1,
                                                        form->DriveComboBox1, form->FilterComboBox1,
                                                        form->Memo1, form->Button1}) {
    EXPECT_EQ(toolkit::runUntilEnded(*form, [focus] { QTest::keyClick(focus, Qt::Key_Escape); }), 0)
        << focus->objectName().toStdString();
  }
  // The key goes to BitBtn1 but ends the program: an access key works from another control of the
  // window.
  EXPECT_EQ(toolkit::runUntilEnded(
                *form, [this] { QTest::keyClick(form->BitBtn1, Qt::Key_K, Qt::AltModifier); }),
            0);
  EXPECT_EQ(
      toolkit::runUntilEnded(*form, [this] { QTest::mouseClick(form->BitBtn2, Qt::LeftButton); }),
      0);
  EXPECT_EQ(toolkit::runUntilEnded(*form, [this] { form->close(); }), 0);
  EXPECT_TRUE(boxes.calls().empty());
}

// --- layout ---------------------------------------------------------------

TEST_F(MainFormTest, ScrollBarsAppearOnlyWhenTheWindowIsSmallerThanItsControls) {
  start();
  const QScrollArea& scrollBox = *form->scrollBox();
  EXPECT_EQ(form->size(), QSize(440, 399));
  QApplication::processEvents();  // the scroll box settles its bars once laid out
  EXPECT_FALSE(scrollBox.horizontalScrollBar()->isVisible());
  EXPECT_FALSE(scrollBox.verticalScrollBar()->isVisible());

  // Smaller than 440 by 399 in both directions, so that both bars are needed.
  form->resize(300, 200);
  QApplication::processEvents();
  EXPECT_TRUE(scrollBox.horizontalScrollBar()->isVisible());
  EXPECT_TRUE(scrollBox.verticalScrollBar()->isVisible());
  // The button reaches to x 425 and starts at y 336, outside the 300 by 200 window. It keeps its
  // place and is reached by scrolling, not moved or shrunk to fit.
  EXPECT_EQ(form->Button1->geometry(), QRect(8, 336, 417, 25));  // controls stay put
}

TEST_F(MainFormTest, TabVisitsTheControlsInTheStoredOrderAndButton2IsNeverReached) {
  start();
  const std::vector<QWidget*> expected{form->FileListBox1,   form->DirectoryListBox1,
                                       form->DriveComboBox1, form->FilterComboBox1,
                                       form->Memo1,          form->Memo2,
                                       form->Button1,        form->BitBtn1,
                                       form->BitBtn2};
  std::vector<QWidget*> visited;
  QWidget* widget = form->FileListBox1;
  // The focus chain is a ring, so the walk ends on coming back to its start. The test comes after
  // the step because it would already fail at the first widget.
  do {
    // The chain also holds widgets that Tab does not stop at, so those without the TabFocus bit,
    // and those of other windows, are passed over.
    if (widget->focusPolicy() & Qt::TabFocus && widget->window() == form.get()) {
      visited.push_back(widget);
    }
    widget = widget->nextInFocusChain();
  } while (widget != form->FileListBox1);
  EXPECT_EQ(visited, expected);
  form->activateWindow();
  // The application has a focus widget only while one of its windows is active, so the check below
  // has to wait for that.
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  EXPECT_EQ(QApplication::focusWidget(), form->FileListBox1);  // the first in tab order
  EXPECT_TRUE(form->Button2->isHidden());
  // The walk above does not look at visibility, so it is this policy and not the hiding that keeps
  // Button2 out of the visited list.
  EXPECT_EQ(form->Button2->focusPolicy(), Qt::NoFocus);
}

}  // namespace

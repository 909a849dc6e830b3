// Quillet's main window at work: start-up, the folder browser's wiring, the
// view preparation and both searches through the controls, and the ways out.
#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <optional>

#include "testing/widgets/modal_driver.h"
#include "testing/widgets/run_until_ended.h"
#include "tests/quillet/window/quillet_window_fixture.h"
#include "toolkit/core/system/which_system.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

// A start-up folder with two text files among others.
class MainWindowTest : public QuilletWindowTest {
 protected:
  // The names are picked so that each filter shows a different list: "B.txt" and "notes.txt" pass
  // the start-up filter, "zdjecie.jpg" and "notes.txt.bak" join them under *.*, and ".ukryty.txt"
  // is expected in neither. The sorted order makes row 0 "B.txt" and row 1 "notes.txt", which the
  // tests below rely on when they click by number. "notes.txt" mixes both line endings and has
  // none after its last line.
  MainWindowTest() {
    startFolder.write("notes.txt", "Pierwsza linia\nxaby\r\nkoniec");
    startFolder.write("B.txt", "bez trafienia\r\n");
    startFolder.write("zdjecie.jpg", "jpg");
    startFolder.write("notes.txt.bak", "bak");
    startFolder.write(".ukryty.txt", "hidden");
    fs::create_directory(startFolder.path() / "sub");
  }

  static Names items(TForm1& window) { return window.FileListBox1->items(); }
};

TEST_F(MainWindowTest, StartUpListsTheTextFilesAndCreatesTheOutputFolderSilently) {
  // The cases run in this order on one output folder. The second puts an old copy into it, and the
  // third removes its parent, copy included, so that start-up has nowhere to create the folder and
  // must still raise no box.
  const struct {
    const char* situation;
    std::function<void(const fs::path& output)> prepare;
    bool folderAfterwards;
  } cases[] = {
      {"folder missing", [](const fs::path&) {}, true},
      {"folder with a copy in it",
       [](const fs::path& output) {
         fs::create_directories(output);
         std::ofstream(output / "AB - z pliku.txt", std::ios::binary) << "stara kopia";
       },
       true},
      {"folder not creatable", [](const fs::path& output) { fs::remove_all(output.parent_path()); },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    c.prepare(outputFolder());
    // Taken before the window starts, because start-up is what must leave the copy alone. Just the
    // second case has one.
    const bool copyBefore = fs::exists(outputFolder() / "AB - z pliku.txt");
    TForm1& window = start();
    EXPECT_TRUE(calls().empty());
    EXPECT_EQ(fs::is_directory(outputFolder()), c.folderAfterwards);
    if (copyBefore) {
      EXPECT_EQ(fileBytes(outputFolder() / "AB - z pliku.txt"), "stara kopia");
      // One entry means start-up has added nothing of its own beside the old copy.
      EXPECT_EQ(std::distance(fs::directory_iterator(outputFolder()), fs::directory_iterator()), 1);
    }
    EXPECT_EQ(items(window), (Names{"B.txt", "notes.txt"}));
    EXPECT_EQ(caption(window.pliki), "2");
    EXPECT_EQ(fs::current_path(), startFolder.path());
    EXPECT_EQ(window.Gauge1->minValue(), 0);
    EXPECT_EQ(window.Gauge1->maxValue(), 100);
    EXPECT_EQ(window.Gauge1->percent(), 0);

    // Showing the window raises the drive selector's change, which finds the
    // drive shown already: the gauge keeps its maximum.
    window.show();
    EXPECT_EQ(window.Gauge1->maxValue(), 100);
    EXPECT_EQ(caption(window.pliki), "2");
    EXPECT_TRUE(calls().empty());
    // The next case changes the output folder and starts a window of its own, so this one is
    // dropped first; the reference taken above must not be used after this.
    form.reset();
  }
}

// A copy that a killed Quillet left half written in the output folder is
// gone once Quillet starts again; the folder's copies stay.
TEST_F(MainWindowTest, StartingRemovesTheCopiesOfSavesThatDied) {
  fs::create_directories(outputFolder());
  std::ofstream(outputFolder() / ".quillet-0123abcd-0.tmp") << "polowa kopii";
  std::ofstream(outputFolder() / "AB - z pliku.txt") << "kopia";
  start();
  // The braces give the end iterator, so the vector holds the whole folder. Comparing it with a
  // single entry needs no sorting, although a directory iterator promises no order.
  EXPECT_EQ(std::vector<fs::path>(fs::directory_iterator(outputFolder()), {}),
            std::vector<fs::path>{outputFolder() / "AB - z pliku.txt"});
  EXPECT_TRUE(calls().empty());
}

TEST_F(MainWindowTest, PickingAFilterFollowsWithTheCountButNotWithTheGauge) {
  TForm1& window = start();
  window.show();
  // 7 is neither the start-up maximum of 100 nor one of the counts this test reaches (2, 4 and 3),
  // so a filter pick that touched the gauge would show.
  window.Gauge1->setMaxValue(7);

  // On a closed combo box the arrow key changes the entry and raises the same signal as a pick
  // from the open list.
  QTest::keyClick(window.FilterComboBox1, Qt::Key_Down);
  EXPECT_EQ(window.FilterComboBox1->currentText(), "Wszystkie pliki ( *.* )");
  EXPECT_EQ(items(window), (Names{"B.txt", "notes.txt", "notes.txt.bak", "zdjecie.jpg"}));
  EXPECT_EQ(caption(window.pliki), "4");
  EXPECT_EQ(window.Gauge1->maxValue(), 7);

  // Picking the selected entry again reads nothing.
  startFolder.write("nowy.txt", "");
  // Raised by hand, since the entry does not change. With the new file in the folder a second
  // reading would give 5 entries instead of 4.
  emit window.FilterComboBox1->activated(window.FilterComboBox1->currentIndex());
  EXPECT_EQ(caption(window.pliki), "4");
  EXPECT_EQ(window.FileListBox1->count(), 4);

  // Going back to the first filter is a real change, so the folder is read again and the file
  // written meanwhile appears: two text files have become three.
  QTest::keyClick(window.FilterComboBox1, Qt::Key_Up);
  EXPECT_EQ(items(window), (Names{"B.txt", "notes.txt", "nowy.txt"}));
  EXPECT_EQ(caption(window.pliki), "3");
  EXPECT_EQ(window.Gauge1->maxValue(), 7);
  EXPECT_TRUE(calls().empty());
}

TEST_F(MainWindowTest, AFilterPickInAFolderThatIsGoneIsReportedAndKeepsTheList) {
  TForm1& window = start();
  window.show();
  // The program must not stand in the folder about to be removed: some systems refuse to remove
  // it, and on others asking for the current path would fail afterwards. It also gives the last
  // check a known folder to compare with.
  fs::current_path(home.path());
  fs::remove_all(startFolder.path());
  QTest::keyClick(window.FilterComboBox1, Qt::Key_Down);
  EXPECT_EQ(calls(), (Calls{{kMessage, "File not found.", "Quillet", 16}}));
  EXPECT_EQ(items(window), (Names{"B.txt", "notes.txt"}));
  EXPECT_EQ(caption(window.pliki), "2");
  EXPECT_EQ(fs::current_path(), home.path());
}

// A double click on a sub-folder moves the file list there; from then on the
// bare names open that folder's files, as the folder-wide search shows.
TEST_F(MainWindowTest, SubFolderThenFolderWideSearchEndToEnd) {
  // This file shares its name with the one in the start folder but not its text, so the result
  // tells which of the two a bare name opened. The empty file adds a step without a hit, and
  // "inne.doc" holds the expression but is kept out by the filter.
  startFolder.write("sub/notes.txt", "pierwsza\r\nxab koniec\r\n");
  startFolder.write("sub/puste.txt", "");
  startFolder.write("sub/inne.doc", "ab");
  TForm1& window = start();
  window.show();

  doubleClickRow(*window.DirectoryListBox1, rowShowing(*window.DirectoryListBox1, "sub"));
  const fs::path sub = startFolder.path() / "sub";
  EXPECT_EQ(window.DirectoryListBox1->directory(), sub);
  EXPECT_EQ(fs::current_path(), sub);
  EXPECT_EQ(items(window), (Names{"notes.txt", "puste.txt"}));
  EXPECT_EQ(caption(window.pliki), "2");
  // Unlike a filter pick, a change of folder sets the gauge's maximum to the number of files
  // listed, here from 100 to 2.
  EXPECT_EQ(window.Gauge1->maxValue(), 2);

  struct Seen {
    std::string memo1, label4, label6;
    int progress;
    QString selected;
  };
  std::vector<Seen> seen;
  // The search clears the view and the labels before it returns, so what it shows during a hit can
  // be seen just from inside a box. The hook takes one sample per box.
  boxes.whileShown = [&] {
    seen.push_back({window.Memo1->toPlainText().toStdString(), caption(window.Label4),
                    caption(window.Label6), window.Gauge1->progress(),
                    window.Memo1->selectedText()});
  };
  // Answers are queued before the click, because the click returns only when the whole search is
  // over. Two are enough for three boxes: the one that names the expression asks nothing.
  answer(toolkit::kResultYes);  // save
  answer(toolkit::kResultNo);   // no next hit in notes.txt
  QTest::keyClicks(window.edit1, "ab");
  QTest::mouseClick(window.Button2, Qt::LeftButton);

  EXPECT_EQ(calls(),
            (Calls{
                {kInformation, " Znaleziono : AB", "", 0},
                {kMessage, " Zapisac plik w innym katalogu ?", " Znaleziono wyrazenie", 36},
                {kMessage, " Znalezc nastepne ?", " Znaleziono", 36},
            }));
  ASSERT_EQ(seen.size(), 3u);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.memo1, "PIERWSZA\nXAB KONIEC\n");
    EXPECT_EQ(s.label4, "XAB KONIEC");
    EXPECT_EQ(s.label6, "notes.txt");
    // The first of two files is being worked on. The gauge reaches 2 after the empty second file,
    // which raises no box.
    EXPECT_EQ(s.progress, 1);
    EXPECT_EQ(s.selected, "AB");
  }
  // The copy holds the upper-case text from the view with CRLF line ends, and its name joins the
  // file's name and the expression. The file itself keeps its bytes, as the next line checks.
  EXPECT_EQ(fileBytes(outputFolder() / "notes.txt - AB.txt"), "PIERWSZA\r\nXAB KONIEC\r\n");
  EXPECT_EQ(fileBytes(sub / "notes.txt"), "pierwsza\r\nxab koniec\r\n");

  EXPECT_EQ(caption(window.Label4), "");
  EXPECT_EQ(caption(window.Label6), "");
  EXPECT_EQ(window.Memo1->toPlainText(), "");
  EXPECT_EQ(window.searchDisplay().text().count(), 0u);
  EXPECT_EQ(window.Gauge1->progress(), 2);
  EXPECT_EQ(window.Gauge1->maxValue(), 2);
  EXPECT_EQ(window.focusWidget(), window.edit1);
  EXPECT_EQ(window.edit1->text(), "ab");
}

TEST_F(MainWindowTest, ViewAFileThenSearchItAndSaveACopy) {
  TForm1& window = start();
  window.show();
  clickRow(*window.FileListBox1, 1);
  // Viewing turns the text to upper case and takes "\n" and "\r\n" alike as one line break. The
  // last line had no ending and gets none.
  EXPECT_EQ(window.Memo1->toPlainText(), "PIERWSZA LINIA\nXABY\nKONIEC");
  EXPECT_EQ(caption(window.Label6), (startFolder.path() / "notes.txt").string());
  // Viewing counts the gauge in lines, three here, not in files.
  EXPECT_EQ(window.Gauge1->maxValue(), 3);
  EXPECT_EQ(window.Gauge1->progress(), 3);
  EXPECT_TRUE(calls().empty());

  std::vector<std::string> memo1WhileShown;
  boxes.whileShown = [&] { memo1WhileShown.push_back(window.Memo1->toPlainText().toStdString()); };
  answer(toolkit::kResultYes);  // save
  answer(toolkit::kResultNo);   // no next hit
  QTest::keyClicks(window.edit1, "ab");
  QTest::mouseClick(window.Button1, Qt::LeftButton);

  EXPECT_EQ(calls(), (Calls{
                         {kInformation, " Znaleziono : AB", "", 0},
                         {kMessage, " Zapisac plik w innym katalogu ?", "Znaleniono", 4},
                         {kMessage, " Znalezc nastepne ?", " Znaleziono", 36},
                     }));
  // Three equal entries, one for each box: the search never empties or replaces the viewed text
  // while it asks.
  EXPECT_EQ(memo1WhileShown, Names(3, "PIERWSZA LINIA\nXABY\nKONIEC"));
  EXPECT_EQ(caption(window.Label4), "XABY");
  EXPECT_EQ(window.Gauge1->progress(), 1);
  // The copy from this search is named after the expression alone, not after the viewed file as in
  // the folder-wide search. Both kinds of line break in the source come out as CRLF.
  EXPECT_EQ(fileBytes(outputFolder() / "AB - z pliku.txt"), "PIERWSZA LINIA\r\nXABY\r\nKONIEC");
  EXPECT_EQ(fileBytes(startFolder.path() / "notes.txt"), "Pierwsza linia\nxaby\r\nkoniec");
  EXPECT_EQ(window.Memo1->toPlainText(), "PIERWSZA LINIA\nXABY\nKONIEC");
}

// Before each hit's boxes the view selects the hit itself, scrolled into
// sight: three hits on one line are three places, a hit far to the right is
// on screen, and a hit after characters of several bytes starts at its byte.
TEST_F(MainWindowTest, EachHitIsSelectedInTheViewWhileItsBoxesAreUp) {
  startFolder.write("trzy.txt", "pierwsza\nxab ab ab\n" + std::string(4500, 'x') +
                                    "ab\nza\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 ab\n");
  TForm1& window = start();
  window.show();
  clickRow(*window.FileListBox1, rowShowing(*window.FileListBox1, "trzy.txt"));

  struct Seen {
    std::size_t line;
    std::size_t byte;
    QString selected;
    bool onScreen;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  boxes.whileShown = [&] {
    const toolkit::TMemo::Position start = window.Memo1->selectionStart();
    seen.push_back({start.line, start.byte, window.Memo1->selectedText(),
                    window.Memo1->isSelectionOnScreen()});
  };
  // Each of the five hits asks two questions, so ten answers are queued. The last Yes finds no
  // further hit and raises no box, since exactly 15 are expected below.
  for (int hit = 0; hit < 5; ++hit) {
    answer(toolkit::kResultNo);   // no copy
    answer(toolkit::kResultYes);  // next hit
  }
  QTest::keyClicks(window.edit1, "ab");
  QTest::mouseClick(window.Button1, Qt::LeftButton);

  const std::vector<Seen> hits = {{1, 1, "AB", true},
                                  {1, 4, "AB", true},
                                  {1, 7, "AB", true},
                                  {2, 4500, "AB", true},
                                  {3, 11, "AB", true}};
  ASSERT_EQ(seen.size(), 3 * hits.size());
  // Three boxes in a row belong to one hit, so samples 0 to 2 are compared with the first hit, 3
  // to 5 with the second, and so on.
  for (std::size_t i = 0; i < seen.size(); ++i) EXPECT_EQ(seen[i], hits[i / 3]) << i;

  // Scrolled away from the last hit, the selection is out of sight.
  QScrollBar* sideways = window.Memo1->horizontalScrollBar();
  // The long third line gives the view its width. At its far right end the last hit, near the
  // start of a short line, is no longer visible.
  sideways->setValue(sideways->maximum());
  EXPECT_FALSE(window.Memo1->isSelectionOnScreen());
}

// A folder named in Windows-1250 inside a UTF-8 path: Label6 shows each part
// of the viewed file's path in its own code page, the bytes stay.
TEST_F(MainWindowTest, Label6ShowsEachPartOfThePathInItsOwnCodePage) {
  if (toolkit::platform::kWindows) {
    GTEST_SKIP() << "Windows' names are UTF-16: no part of a path is Windows-1250 bytes";
  }
  const fs::path yellow = startFolder.path() / "\xaf\xf3\xb3ty";  // Żółty
  fs::create_directory(yellow);
  std::ofstream(yellow / "\xc5\xbc\xc3\xb3\xc5\x82w.txt") << "tekst";  // żółw.txt
  TForm1& window = startIn(yellow);
  window.show();
  clickRow(*window.FileListBox1, 0);
  // The caption is compared as bytes and must equal the path on disk, while the text checked next
  // is what a reader sees, with both parts of the path decoded.
  EXPECT_EQ(caption(window.Label6), (yellow / "\xc5\xbc\xc3\xb3\xc5\x82w.txt").string());
  EXPECT_EQ(window.Label6->text(), QString::fromStdString(startFolder.path().string()) +
                                       QString::fromUtf8("/Żółty/żółw.txt"));
  EXPECT_TRUE(calls().empty());
}

// While a long file is being taken into the view, the window shows the file
// it works on: the view empties rather than keep the previous file, and the
// gauge is full only once the view holds the new text.
TEST_F(MainWindowTest, ALongFileIsShownTrueWhileTheViewTakesIt) {
  // Lines of 13 bytes are added until 614400 bytes are reached, which takes 47262 lines.
  std::string text;
  while (text.size() < std::size_t{600} * 1024) text += "linia tekstu\n";
  startFolder.write("dlugi.txt", text);
  TForm1& window = start();
  window.show();
  // A short file is viewed first, so that the view has something to lose; starting from an empty
  // view, a missing clear would not be noticed.
  clickRow(*window.FileListBox1, rowShowing(*window.FileListBox1, "notes.txt"));
  ASSERT_EQ(window.Memo1->toPlainText(), "PIERWSZA LINIA\nXABY\nKONIEC");

  struct Seen {
    bool empty;
    std::string label6;
    int percent;
  };
  std::vector<Seen> seen;
  // Connected after the first file is in the view, so the samples belong to the long file alone:
  // one when the view is emptied and one when the new text is in.
  QObject::connect(window.Memo1, &toolkit::TMemo::textChanged, [&] {
    seen.push_back({window.Memo1->isEmpty(), caption(window.Label6), window.Gauge1->percent()});
  });
  clickRow(*window.FileListBox1, rowShowing(*window.FileListBox1, "dlugi.txt"));

  const std::string path = (startFolder.path() / "dlugi.txt").string();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_TRUE(seen[0].empty);
  EXPECT_FALSE(seen[1].empty);
  for (const Seen& s : seen) {
    EXPECT_EQ(s.label6, path);
    EXPECT_EQ(s.percent, 0);
  }
  // The gauge still stood at 0 at both changes of the text, so it is filled after the second one.
  EXPECT_EQ(window.Gauge1->percent(), 100);
  EXPECT_TRUE(window.Memo1->toPlainText().startsWith("LINIA TEKSTU\n"));
  EXPECT_TRUE(calls().empty());
}

TEST_F(MainWindowTest, ACtrlClickThatUnselectsTheFocusedFileKeepsTheView) {
  TForm1& window = start();
  window.show();
  clickRow(*window.FileListBox1, 1);
  const QString viewed = window.Memo1->toPlainText();
  const std::string viewedPath = caption(window.Label6);
  ASSERT_EQ(viewed, "PIERWSZA LINIA\nXABY\nKONIEC");

  // The row keeps the focus but is no longer selected, so there is no file to open. That is
  // reported, and the text and path shown before must survive.
  clickRow(*window.FileListBox1, 1, Qt::ControlModifier);
  EXPECT_EQ(calls(), (Calls{{kMessage, " Problemy z otwarciem pliku.", " Error !!!", 48}}));
  EXPECT_EQ(window.Memo1->toPlainText(), viewed);
  EXPECT_EQ(caption(window.Label6), viewedPath);

  // Ctrl+click on another file selects and views it.
  clickRow(*window.FileListBox1, 0, Qt::ControlModifier);
  EXPECT_EQ(window.Memo1->toPlainText(), "BEZ TRAFIENIA\n");
  EXPECT_EQ(calls().size(), 1u);
}

TEST_F(MainWindowTest, PressingOnOneFileAndReleasingOnAnotherViewsTheOneSelected) {
  TForm1& window = start();
  window.show();
  clickRow(*window.FileListBox1, 0);
  ASSERT_EQ(window.Memo1->toPlainText(), "BEZ TRAFIENIA\n");

  // The press is on "B.txt", viewed already, and the release on "notes.txt", which the drag has
  // selected. The view has to follow the selection and not the row first pressed.
  dragAcrossRows(*window.FileListBox1, 0, 1);
  EXPECT_EQ(window.Memo1->toPlainText(), "PIERWSZA LINIA\nXABY\nKONIEC");
  EXPECT_EQ(caption(window.Label6), (startFolder.path() / "notes.txt").string());
  EXPECT_TRUE(calls().empty());
}

TEST_F(MainWindowTest, NoOtherHandlerStartsWhileASearchWaitsForAnAnswer) {
  TForm1& window = start();
  window.show();
  bool tried = false;
  // The first box tries to start four other handlers: the other search, a file view, a folder
  // change and a filter pick. The flag limits this to one attempt, as the hook runs again for the
  // later boxes.
  boxes.whileShown = [&] {
    if (std::exchange(tried, true)) return;
    QTest::mouseClick(window.Button1, Qt::LeftButton);
    clickRow(*window.FileListBox1, 0);
    doubleClickRow(*window.DirectoryListBox1, rowShowing(*window.DirectoryListBox1, "sub"));
    QTest::keyClick(window.FilterComboBox1, Qt::Key_Down);
  };
  QTest::keyClicks(window.edit1, "linia");
  QTest::mouseClick(window.Button2, Qt::LeftButton);

  // Just "notes.txt" holds the expression, so these three boxes are the whole search. A second
  // handler that got through would add a box or change the folder, filter or view checked below.
  EXPECT_EQ(calls(),
            (Calls{
                {kInformation, " Znaleziono : LINIA", "", 0},
                {kMessage, " Zapisac plik w innym katalogu ?", " Znaleziono wyrazenie", 36},
                {kMessage, " Znalezc nastepne ?", " Znaleziono", 36},
            }));
  EXPECT_EQ(window.DirectoryListBox1->directory(), startFolder.path());
  EXPECT_EQ(window.FilterComboBox1->currentIndex(), 0);
  EXPECT_EQ(window.Memo1->toPlainText(), "");
}

TEST_F(MainWindowTest, TheSearchesShowTheProgramsRealBoxesWhichStillTakeInputWhileItWorks) {
  TForm1& window = start();
  window.show();
  // Takes away the fixture's recorded boxes, so the search raises real ones that block until they
  // are closed.
  toolkit::Application::setMessageBoxes(nullptr);
  QString title, text;
  // Starts with a value the box must not have, so the check for no icon passes only if the box was
  // really seen.
  QMessageBox::Icon icon = QMessageBox::Warning;
  // Must be set up before the click: the click does not return while the box is open, so the box
  // has to be read and closed from in here.
  toolkit::whenModalShown([&](QWidget& modal) {
    auto& box = dynamic_cast<QMessageBox&>(modal);
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    QTest::keyClick(&box, Qt::Key_Escape);
  });
  QTest::keyClicks(window.edit1, "zzz");
  QTest::mouseClick(window.Button1, Qt::LeftButton);  // nothing viewed yet
  EXPECT_EQ(title, "Quillet");
  EXPECT_EQ(text, " Nie znaleziono wyrazenia : ZZZ");
  EXPECT_EQ(icon, QMessageBox::NoIcon);
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// A real box as the test saw it, and how the test answered it.
struct SeenBox {
  QString title;
  QString text;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
  bool operator==(const SeenBox&) const = default;
};
enum class Press { Enter, No, Esc };

// Builds one step for a ModalSequence: it records the box, then answers it. The vector is held by
// reference and has to outlive the sequence, so the callers declare it first.
toolkit::ModalSequence::Action pressing(Press press, std::vector<SeenBox>& seen) {
  return [press, &seen](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    if (!box) {
      ADD_FAILURE() << "not a message box";
      return;
    }
    // Recorded before the answer, since answering closes the box.
    seen.push_back({box->windowTitle(), box->text(), box->standardButtons(), box->icon()});
    // No is clicked on its button, while Enter and Esc go through the keyboard, as it is the box's
    // own reaction to those keys that counts.
    if (press == Press::No) {
      box->button(QMessageBox::No)->click();
    } else {
      QTest::keyClick(box, press == Press::Enter ? Qt::Key_Return : Qt::Key_Escape);
    }
  };
}

// These two boxes are the same in both searches. The save question is not: its title and icon
// differ, so each test writes out its own.
const SeenBox kFoundBox{"Quillet", " Znaleziono : AB", QMessageBox::Ok, QMessageBox::NoIcon};
const SeenBox kFindNextBox{" Znaleziono", " Znalezc nastepne ?", QMessageBox::Yes | QMessageBox::No,
                           QMessageBox::Question};

// Esc on either question a hit raises ends the folder-wide search at once, as
// if the list had ended there: nothing more is saved or searched (z.txt has a
// hit too), the labels and the view are empty, the gauge is full and the
// focus is on the expression. The boxes are the usual ones.
TEST_F(MainWindowTest, EscOnAHitsQuestionEndsTheFolderWideSearch) {
  // Sorted last, this file is third of three, so a full gauge reads 3. Were it searched after Esc,
  // its hit would raise boxes beyond the listed presses.
  startFolder.write("z.txt", "ab w ostatnim\n");
  const SeenBox saveBox{" Znaleziono wyrazenie", " Zapisac plik w innym katalogu ?",
                        QMessageBox::Yes | QMessageBox::No, QMessageBox::Question};
  const struct {
    const char* question;
    std::vector<Press> presses;
    std::vector<SeenBox> boxes;
  } cases[] = {
      {"save", {Press::Enter, Press::Esc}, {kFoundBox, saveBox}},
      {"find next", {Press::Enter, Press::No, Press::Esc}, {kFoundBox, saveBox, kFindNextBox}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    TForm1& window = start();
    window.show();
    toolkit::Application::setMessageBoxes(nullptr);
    std::vector<SeenBox> seen;
    std::vector<toolkit::ModalSequence::Action> actions;
    for (Press press : c.presses) actions.push_back(pressing(press, seen));
    // The steps answer the boxes in order and must be in place before the click, which returns
    // only once the search has ended.
    const toolkit::ModalSequence answers(std::move(actions));
    QTest::keyClicks(window.edit1, "ab");
    QTest::mouseClick(window.Button2, Qt::LeftButton);

    EXPECT_EQ(answers.unexpected(), 0);
    EXPECT_EQ(seen, c.boxes);
    EXPECT_EQ(caption(window.Label4), "");
    EXPECT_EQ(caption(window.Label6), "");
    EXPECT_EQ(window.Memo1->toPlainText(), "");
    EXPECT_EQ(window.Gauge1->maxValue(), 3);
    EXPECT_EQ(window.Gauge1->progress(), 3);
    EXPECT_EQ(window.focusWidget(), window.edit1);
    // Start-up has created the folder; that it is empty shows that neither Esc nor No saved a
    // copy.
    EXPECT_TRUE(fs::is_empty(outputFolder()));
    form.reset();
  }
}

// In the viewed file's search Esc on " Znalezc nastepne ?" answers No: the
// search ends at the first of two hits, without the box of nothing found.
TEST_F(MainWindowTest, EscOnFindNextEndsTheViewedFileSearchAsNoDoes) {
  startFolder.write("dwa.txt", "ab\nab\n");
  TForm1& window = start();
  window.show();
  clickRow(*window.FileListBox1, rowShowing(*window.FileListBox1, "dwa.txt"));
  toolkit::Application::setMessageBoxes(nullptr);
  std::vector<SeenBox> seen;
  const toolkit::ModalSequence answers(
      {pressing(Press::Enter, seen), pressing(Press::No, seen), pressing(Press::Esc, seen)});
  QTest::keyClicks(window.edit1, "ab");
  QTest::mouseClick(window.Button1, Qt::LeftButton);

  EXPECT_EQ(answers.unexpected(), 0);
  EXPECT_EQ(seen, (std::vector<SeenBox>{kFoundBox,
                                        {"Znaleniono", " Zapisac plik w innym katalogu ?",
                                         QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon},
                                        kFindNextBox}));
  // Unlike the folder-wide search, this one leaves the line of the hit and the viewed text
  // standing when it ends.
  EXPECT_EQ(caption(window.Label4), "AB");
  EXPECT_EQ(window.Memo1->toPlainText(), "AB\nAB\n");
  EXPECT_TRUE(fs::is_empty(outputFolder()));
}

// Volumes stand in for drives: the root and a temporary folder.
class DriveTest : public MainWindowTest {
 protected:
  DriveTest() {
    second.write("na drugim.txt", "x");
    fs::create_directory(second.path() / "katalog");
  }

  // Replaces the machine's own drives, so the tests know the order: Down from the first entry
  // reaches the second folder, End the missing one. Both controls need the same list, and they get
  // it before the window is shown, because showing raises the drive selector's change.
  TForm1& startWithVolumes() {
    TForm1& window = start();
    const std::vector<toolkit::Volume> volumes{
        {tempRoot(), ""}, {second.path(), "drugi"}, {missing, ""}};
    window.DriveComboBox1->setVolumes(volumes);
    window.DirectoryListBox1->setVolumes(volumes);
    window.show();
    return window;
  }

  TempFolder second;
  // Built from the member above, so it has to stay declared after it: members are initialised in
  // order of declaration. The folder is never created, which makes it a drive that cannot be read.
  const fs::path missing = second.path() / "bez nosnika";
};

TEST_F(DriveTest, AnotherDriveShowsItsFolderAndTheFilesFollow) {
  TForm1& window = startWithVolumes();
  QTest::keyClick(window.DriveComboBox1, Qt::Key_Down);
  EXPECT_EQ(window.DirectoryListBox1->directory(), second.path());
  EXPECT_EQ(window.FileListBox1->directory(), second.path());
  EXPECT_EQ(fs::current_path(), second.path());
  EXPECT_EQ(items(window), Names{"na drugim.txt"});
  EXPECT_EQ(caption(window.pliki), "1");
  EXPECT_EQ(window.Gauge1->maxValue(), 1);

  // The drive shown already: nothing is read again.
  second.write("jeszcze.txt", "");
  // A second reading would find the file just written and show 2 entries.
  emit window.DriveComboBox1->activated(window.DriveComboBox1->currentIndex());
  EXPECT_EQ(window.FileListBox1->count(), 1);

  // Back on the first drive, its last folder comes back.
  QTest::keyClick(window.DriveComboBox1, Qt::Key_Up);
  // The first drive was left in the start folder and returns there, not to its root. The gauge
  // follows the change again, back to the two files of that folder.
  EXPECT_EQ(window.DirectoryListBox1->directory(), startFolder.path());
  EXPECT_EQ(fs::current_path(), startFolder.path());
  EXPECT_EQ(caption(window.pliki), "2");
  EXPECT_EQ(window.Gauge1->maxValue(), 2);
  EXPECT_TRUE(calls().empty());
}

TEST_F(DriveTest, ADriveThatCannotBeReadIsReportedAndChangesNothingElse) {
  TForm1& window = startWithVolumes();
  QTest::keyClick(window.DriveComboBox1, Qt::Key_End);
  EXPECT_EQ(calls(), (Calls{{kMessage, "File not found.", "Quillet", 16}}));
  // The selector stays on the entry picked, while both lists and the current folder remain where
  // they were.
  EXPECT_EQ(window.DriveComboBox1->drive(), missing);
  EXPECT_EQ(window.DirectoryListBox1->directory(), startFolder.path());
  EXPECT_EQ(window.FileListBox1->directory(), startFolder.path());
  EXPECT_EQ(fs::current_path(), startFolder.path());
  EXPECT_EQ(caption(window.pliki), "2");
  // Still the start-up value: the maximum becomes the file count only when the change of drive
  // succeeds.
  EXPECT_EQ(window.Gauge1->maxValue(), 100);
}

TEST_F(MainWindowTest, EscEndsTheProgramWhereverTheFocusIs) {
  TForm1& window = start();
  // Each control may treat Esc in its own way while it has the focus, so each is tried in turn on
  // the same window.
  for (QWidget* control : std::initializer_list<QWidget*>{
           window.FileListBox1, window.DirectoryListBox1, window.DriveComboBox1, window.Memo1,
           window.edit1, window.Button1, window.Button2, window.BitBtn2, window.FilterComboBox1}) {
    SCOPED_TRACE(control->objectName().toStdString());
    const std::optional<int> exitCode = toolkit::runUntilEnded(window, [control] {
      control->setFocus();
      QTest::keyClick(control, Qt::Key_Escape);
    });
    // An empty result is not equal to 0, so this passes only when the run ended with an exit code.
    EXPECT_EQ(exitCode, 0);
  }
  EXPECT_TRUE(calls().empty());
}

TEST_F(MainWindowTest, TheExitButtonAndTheCloseBoxEndTheProgram) {
  TForm1& window = start();
  EXPECT_EQ(
      toolkit::runUntilEnded(window, [&] { QTest::mouseClick(window.BitBtn1, Qt::LeftButton); }),
      0);
  // The same window is run a second time, so ending the program by the button must leave it
  // usable. Neither way out may ask a question.
  EXPECT_EQ(toolkit::runUntilEnded(window, [&] { window.close(); }), 0);
  EXPECT_TRUE(calls().empty());
}

}  // namespace

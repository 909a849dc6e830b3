/*
 * Drives a search of the viewed text and checks the hits, labels, questions and saved copies that
 * come of it. Each hit is marked, shown and announced; then the window is asked whether to save a
 * copy and whether to look for the next. Answers are queued in that order, two for each hit. A
 * copy is named after the upper-cased expression and holds the whole text, not just the line hit.
 * The fixture's window and state carry over between searches in one test, so events are cleared
 * where a list must start afresh.
 */
#include "quillet/core/viewed_file_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "quillet/core/view_preparation.h"
#include "testing/core/temp_folder.h"
#include "testing/quillet/recording_window.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/core/whole_file.h"

using namespace std::string_literals;
using Events = std::vector<std::string>;

namespace {

// The closing Yes or No is the queued answer, so one event holds both the question and the reply.
const std::string kSaveYes = "message[ Zapisac plik w innym katalogu ?][Znaleniono][4] Yes";
const std::string kSaveNo = "message[ Zapisac plik w innym katalogu ?][Znaleniono][4] No";
const std::string kNextYes = "message[ Znalezc nastepne ?][ Znaleziono][36] Yes";
const std::string kNextNo = "message[ Znalezc nastepne ?][ Znaleziono][36] No";
// The save failure names the output folder the search was given (on Windows
// the fixed one).
std::string saveFailedBox(const std::filesystem::path& outputFolder) {
  const std::string named = toolkit::platform::kWindows ? "C:\\SPRAWDZONE" : outputFolder.string();
  return "message[ Nie mozna zapisac pliku. Blad w katalogu " + named + " ][Error !!!][48]";
}

class ViewedFileSearch : public testing::Test {
 protected:
  ViewedFileSearch() {
    std::filesystem::create_directory(out);
    // prepareView would set the maximum, but tests that put text straight into the view do not
    // call it.
    window.gauge.setMaxValue(3);
  }

  // Sets the text without prepareView, so nothing upper-cases it, while the typed expression is
  // upper-cased; the tests therefore pass their text in capitals.
  void search(const std::string& expression, const std::string& viewText,
              std::initializer_list<RecordingWindow::Answer> answers) {
    window.edit1 = expression;
    window.view.setText(viewText);
    window.answers = answers;
    // Taken after setText, so that only a change made by the search itself counts.
    const auto revision = window.view.revision();
    window.searchViewedFile(state, out);
    EXPECT_EQ(window.view.revision(), revision) << "the search changed the view";
    EXPECT_TRUE(window.answers.empty()) << "answers left over";
  }

  // A folder is listed in no fixed order, so the result compares reliably only when it holds one
  // name or none.
  std::vector<std::string> savedCopies() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      names.push_back(toolkit::platform::nameBytes(entry.path()));
    }
    return names;
  }

  // The folder is declared before out because out is built from its path, and members are
  // initialised in the order of declaration.
  TempFolder folder;
  std::filesystem::path out = folder.path() / "sprawdzone";
  RecordingWindow window;
  // Starts far from any expected count, so a search that added to an old count instead of starting
  // again would be noticed.
  quillet::ViewedFileSearchState state{99};
};

}  // namespace

TEST_F(ViewedFileSearch, HitSavedThenStopped) {
  search("ab", "FIRST\nXABY\nLAST\n", {true, false});

  EXPECT_EQ(window.events, (Events{"hit[1:1-3]", "Label4[XABY]", "information[ Znaleziono : AB]",
                                   kSaveYes, kNextNo}));
  EXPECT_EQ(toolkit::readWholeFile(out / "AB - z pliku.txt"), "FIRST\r\nXABY\r\nLAST\r\n");
  EXPECT_EQ(window.progressSets, (std::vector<int>{0, 1}));
  EXPECT_EQ(window.gauge.maxValue(), 3);
  EXPECT_EQ(state.scannedLineCounter, 2);
}

TEST_F(ViewedFileSearch, ContinuingVisitsEveryHitAndEveryLine) {
  // The search goes on from the end of a hit, so AAAA gives 0-2 and 2-4 but not the overlapping
  // 1-3.
  search("aa", "AAAA\nB\nAA", {false, true, false, true, false, true});

  EXPECT_EQ(
      window.events,
      (Events{"hit[0:0-2]", "Label4[AAAA]", "information[ Znaleziono : AA]", kSaveNo, kNextYes,
              "hit[0:2-4]", "Label4[AAAA]", "information[ Znaleziono : AA]", kSaveNo, kNextYes,
              "hit[2:0-2]", "Label4[AA]", "information[ Znaleziono : AA]", kSaveNo, kNextYes}));
  // Lines 0 to 2 and the position just past the last line.
  EXPECT_EQ(window.progressSets, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(state.scannedLineCounter, 4);
  EXPECT_TRUE(savedCopies().empty());
}

TEST_F(ViewedFileSearch, NothingFound) {
  // The first line ends in Z and the second begins with Z, so a match running across the break
  // would be found here.
  search("zz", "XYZ\nZ Z\n", {});
  EXPECT_EQ(window.events,
            (Events{"Label4[]", "information[ Nie znaleziono wyrazenia : ZZ]", "focus[edit1]"}));
  EXPECT_EQ(window.progressSets, (std::vector<int>{0, 1, 2}));

  window.events.clear();
  window.progressSets.clear();
  search("ab", "", {});
  EXPECT_EQ(window.events,
            (Events{"Label4[]", "information[ Nie znaleziono wyrazenia : AB]", "focus[edit1]"}));
  // With no lines, the position past the last one is 0, and it is still reported.
  EXPECT_EQ(window.progressSets, (std::vector<int>{0}));
}

TEST_F(ViewedFileSearch, FailedSaveIsReportedAndTheSearchGoesOn) {
  struct Case {
    std::string expression;
    std::string line;
    std::filesystem::path folder;
  };
  // The expression becomes part of the file name, so a slash in it would lead to another folder.
  // The third case names an output folder that does not exist. All of them fail to save, yet the
  // second hit is still found.
  for (const Case& c : {Case{"../x", "../X", out}, Case{"a/b", "A/B", out},
                        Case{"ab", "AB", folder.path() / "missing"}}) {
    SCOPED_TRACE(c.expression);
    window.events.clear();
    window.edit1 = c.expression;
    window.view.setText(c.line + "\n" + c.line);
    window.answers = {true, true, true, false};

    window.searchViewedFile(state, c.folder);

    const std::string found = "information[ Znaleziono : " + c.line + "]";
    const std::string label = "Label4[" + c.line + "]";
    const std::string hitEnd = std::to_string(c.line.size());
    EXPECT_EQ(window.events, (Events{"hit[0:0-" + hitEnd + "]", label, found, kSaveYes,
                                     saveFailedBox(c.folder), kNextYes, "hit[1:0-" + hitEnd + "]",
                                     label, found, kSaveYes, saveFailedBox(c.folder), kNextNo}));
  }
  EXPECT_TRUE(savedCopies().empty());
  // This is where "../X" would lead from the output folder.
  EXPECT_FALSE(folder.exists("X - z pliku.txt"));
  EXPECT_FALSE(folder.exists("missing"));
}

TEST_F(ViewedFileSearch, EmptyExpressionFailsAtTheFirstCharacter) {
  search("", "\n\nAB\n", {});
  EXPECT_EQ(window.events, (Events{"message[ Niedozwolone wyrazenie !][ Error][48]"}));
  EXPECT_EQ(window.progressSets, (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(window.label4, "...");

  for (const std::string& empty : {""s, "\n\n"s}) {
    window.events.clear();
    search("", empty, {});
    EXPECT_EQ(window.events,
              (Events{"Label4[]", "information[ Nie znaleziono wyrazenia : ]", "focus[edit1]"}));
  }
}

TEST_F(ViewedFileSearch, CopyOfAPreparedFileHasCrLfBreaksAndEveryByte) {
  struct Case {
    std::string file;
    std::string copy;
  };
  const std::string longLine = std::string(5000, 'l');
  for (const Case& c : {Case{"ab\ncd\n", "AB\r\nCD\r\n"}, Case{"ab\ncd", "AB\r\nCD"},
                        Case{"ab\0c\n"s + longLine, "AB\0C\r\n"s + std::string(5000, 'L')}}) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    const auto source = folder.write("source.txt", c.file);
    window.currentPath = source.string();
    window.prepareView();
    window.edit1 = "b";
    window.answers = {true, false};

    window.searchViewedFile(state, out);

    EXPECT_EQ(toolkit::readWholeFile(out / "B - z pliku.txt"), c.copy);
    // The upper-casing and the new breaks belong to the view and the copy; the source keeps its
    // bytes.
    EXPECT_EQ(toolkit::readWholeFile(source), c.file);
  }
}

// Viewing a copy in the output folder and searching for its own expression
// would save over the very file viewed: the save fails instead.
TEST_F(ViewedFileSearch, NeverSavesOverTheViewedFile) {
  // Searching for "ala" would name the copy exactly like this file. Its small letters and lone LF
  // would both change if the copy were written over it.
  const auto viewed = folder.write("sprawdzone/ALA - z pliku.txt", "ala ma kota\n");
  window.currentPath = viewed.string();
  window.prepareView();
  window.events.clear();
  window.edit1 = "ala";
  window.answers = {true, false};

  window.searchViewedFile(state, out);

  EXPECT_EQ(window.events,
            (Events{"hit[0:0-3]", "Label4[ALA MA KOTA]", "information[ Znaleziono : ALA]", kSaveYes,
                    saveFailedBox(out), kNextNo}));
  EXPECT_EQ(toolkit::readWholeFile(viewed), "ala ma kota\n");
  EXPECT_EQ(savedCopies(), std::vector<std::string>{"ALA - z pliku.txt"});
}

// The viewed file's lines are read in their own code pages, as the view
// shows them; the copy keeps the file's bytes and is named in UTF-8.
TEST_F(ViewedFileSearch, EachLineInItsOwnCodePage) {
  // Hits are counted in the bytes of each line as stored: the same word takes 4 bytes in
  // Windows-1250 and 7 in UTF-8, and a leading x moves the third hit to 1-5.
  const struct {
    std::string file;
    std::string typed;
    Events hits;
    std::string copy;
    std::string copyName;
  } cases[] = {
      // "żółw" in Windows-1250 and in UTF-8, then a Windows-1250 line.
      {"\xbf\xf3\xb3w\n\xc5\xbc\xc3\xb3\xc5\x82w\nx\xbf\xf3\xb3w",
       "\xc5\xbc\xc3\xb3\xc5\x82w",
       {"hit[0:0-4]", "hit[1:0-7]", "hit[2:1-5]"},
       "\xbf\xf3\xb3W\r\n\xc5\xbc\xc3\xb3\xc5\x82W\r\nX\xbf\xf3\xb3W",
       "\xc5\xbc\xc3\xb3\xc5\x82W - z pliku.txt"},
      {"kot \xb9\n", "\xc4\x85", {"hit[0:4-5]"}, "KOT \xb9\r\n", "\xc4\x85 - z pliku.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    // The copy of the case before would otherwise still be listed among the saved names.
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    const auto source = folder.write("source.txt", c.file);
    window.currentPath = source.string();
    window.prepareView();
    window.events.clear();
    window.edit1 = c.typed;
    // Every hit is saved and the search goes on, so repeated saves under one name must leave a
    // single copy.
    for (std::size_t i = 0; i < c.hits.size(); ++i)
      window.answers.insert(window.answers.end(), {true, true});

    window.searchViewedFile(state, out);

    Events hits;
    for (const std::string& event : window.events) {
      if (event.starts_with("hit[")) hits.push_back(event);
    }
    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(toolkit::readWholeFile(out / toolkit::platform::pathOfBytes(c.copyName)), c.copy);
    EXPECT_EQ(savedCopies(), std::vector<std::string>{c.copyName});
    EXPECT_EQ(toolkit::readWholeFile(source), c.file);
  }
}

/*
 * Runs searchFolder against a recording window and compares the exact order of label changes,
 * boxes and focus. The fixture makes the listed folder the working directory, because the window
 * holds bare file names, and keeps the output folder beside it. A test writes its files, queues
 * the answers to the yes/no questions and calls search, then checks the events, the hits, the
 * gauge and the bytes on disk.
 */
#include "folder_wide_search.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "recording_window.h"
#include "temp_folder.h"
#include "unwritten_fifo.h"
#include "whole_file.h"

using Events = std::vector<std::string>;

namespace {

const std::string kSaveYes =
    "message[ Zapisac plik w innym katalogu ?][ Znaleziono wyrazenie][36] Yes";
const std::string kSaveNo =
    "message[ Zapisac plik w innym katalogu ?][ Znaleziono wyrazenie][36] No";
const std::string kNextYes = "message[ Znalezc nastepne ?][ Znaleziono][36] Yes";
const std::string kNextNo = "message[ Znalezc nastepne ?][ Znaleziono][36] No";
const std::string kCannotOpen = "message[ Problemy z otwarciem pliku.][ Error !!!][48]";
// How a file that was searched closes: both labels are emptied before the focus returns to edit1.
const Events kFileDone = {"Label4[]", "Label6[]", "focus[edit1]"};
const Events kLabelsEmptied = {"Label4[]", "Label6[]"};

// Takes the left side by value, so a chain of + grows its own copy and the constants stay as they
// are.
Events operator+(Events left, const Events& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

using Hit = std::tuple<std::string, std::size_t, std::size_t>;  // name, line, position

class FolderWideSearch : public testing::Test {
 protected:
  FolderWideSearch() {
    std::filesystem::create_directory(out);
    std::filesystem::create_directory(listed);
    std::filesystem::current_path(listed);
  }

  // Puts the name in the window's list as well as the file on disk, so a test that needs a listed
  // but absent file removes it afterwards.
  void file(const std::string& name, const std::string& bytes) {
    folder.write("listed/" + name, bytes);
    window.files.push_back(name);
  }

  // Answers are given in the order of the questions, and one left over means that fewer questions
  // came than expected. hits and window.events grow from call to call, so a test that searches
  // twice clears what it compares.
  void search(const std::string& expression, std::initializer_list<bool> answers) {
    window.edit1 = expression;
    window.answers = answers;
    quillet::searchFolder(window, out, [&](const quillet::FolderSearchHit& hit) {
      hits.emplace_back(hit.listedName, hit.lineIndex, hit.position);
    });
    EXPECT_TRUE(window.answers.empty()) << "answers left over";
  }

  std::string listedBytes(const std::string& name) { return toolkit::readWholeFile(listed / name); }

  // Has to stay above out and listed, whose initialisers use its path.
  TempFolder folder;
  std::filesystem::path out = folder.path() / "sprawdzone";
  std::filesystem::path listed = folder.path() / "listed";
  RecordingWindow window;
  std::vector<Hit> hits;
};

}  // namespace

TEST_F(FolderWideSearch, HitInTheFirstFileSavedAsNameAndExpression) {
  file("a.txt", "xaby\nlast");
  file("b.txt", "nothing\n");

  search("ab", {true, false});

  // The first file's name is put on Label6 once more than a later file's: twice before the hit and
  // again with it, where b.txt without a hit gets it once.
  EXPECT_EQ(window.events,
            (Events{"Label6[a.txt]", "Label6[a.txt]", "Label4[XABY]", "Label6[a.txt]",
                    "information[ Znaleziono : AB]", kSaveYes, kNextNo} +
             kFileDone + Events{"Label6[b.txt]"} + kFileDone + kLabelsEmptied));
  // The copy is upper-cased with CR LF breaks, and a last line without a break gets none.
  EXPECT_EQ(toolkit::readWholeFile(out / "a.txt - AB.txt"), "XABY\r\nLAST");
  EXPECT_EQ(listedBytes("a.txt"), "xaby\nlast");
  EXPECT_EQ(window.gauge.maxValue(), 2);
  EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2}));
  EXPECT_EQ(window.view.count(), 0u);
}

TEST_F(FolderWideSearch, NoToFindNextEndsOnlyTheCurrentFile) {
  file("a.txt", "AB ab\nab\n");
  file("b.txt", "zab");

  // The answers pair up as save and find next. No, yes goes from position 0 to 3; no, no leaves
  // a.txt before its second line; no, yes belongs to b.txt.
  search("aB", {false, true, false, false, false, true});

  EXPECT_EQ(hits, (std::vector<Hit>{{"a.txt", 0, 0}, {"a.txt", 0, 3}, {"b.txt", 0, 1}}));
  const Events hitInA = {"Label4[AB AB]", "Label6[a.txt]", "information[ Znaleziono : AB]"};
  EXPECT_EQ(window.events,
            (Events{"Label6[a.txt]", "Label6[a.txt]"} + hitInA + Events{kSaveNo, kNextYes} +
             hitInA + Events{kSaveNo, kNextNo} + kFileDone +
             Events{"Label6[b.txt]", "Label4[ZAB]", "Label6[b.txt]",
                    "information[ Znaleziono : AB]", kSaveNo, kNextYes} +
             kFileDone + kLabelsEmptied));
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

TEST_F(FolderWideSearch, NothingFoundAndNothingCarriedAcrossFiles) {
  // One file ends in a and the next begins with b, so AB could only arise from state kept between
  // files.
  file("a.txt", "one\nxa");
  file("b.txt", "b\n");

  search("ab", {});

  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(
      window.events,
      (Events{"Label6[a.txt]", "Label6[a.txt]"} + kFileDone + Events{"Label6[b.txt]"} + kFileDone +
       Events{"information[ Nie znaleziono wyrazenia : AB]"} + kLabelsEmptied + kLabelsEmptied));
}

TEST_F(FolderWideSearch, VanishedFileEndsTheSearch) {
  file("a.txt", "nothing");
  file("gone.txt", "ab");
  file("c.txt", "ab");
  std::filesystem::remove(listed / "gone.txt");

  search("ab", {});

  EXPECT_EQ(window.events, (Events{"Label6[a.txt]", "Label6[a.txt]"} + kFileDone +
                            Events{"Label6[gone.txt]", kCannotOpen} + kLabelsEmptied));
  // The gauge counts the file that could not be opened and stays there; c.txt, which has a hit, is
  // not reached.
  EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2}));
  EXPECT_EQ(window.gauge.progress(), 2);
}

TEST_F(FolderWideSearch, EmptyListFailsAtOnce) {
  // Text already in the view has to survive, since with no file to open the search fails without
  // touching it.
  window.view.setText("held before\n");

  search("ab", {});

  EXPECT_EQ(window.events, (Events{kCannotOpen} + kLabelsEmptied));
  EXPECT_EQ(window.gauge.maxValue(), 0);
  EXPECT_EQ(window.view.withCrLfBreaks(), "held before\r\n");
}

TEST_F(FolderWideSearch, EmptyExpressionFailsAtTheFirstCharacterOfAnyFile) {
  file("empty.txt", "");
  file("lines.txt", "\n\n");

  // Line breaks do not count as characters here, so both files pass and the search ends as one
  // that found nothing.
  search("", {});
  EXPECT_EQ(window.events, (Events{"Label6[empty.txt]", "Label6[empty.txt]"} + kFileDone +
                            Events{"Label6[lines.txt]"} + kFileDone +
                            Events{"information[ Nie znaleziono wyrazenia : ]"} + kLabelsEmptied +
                            kLabelsEmptied));

  file("text.txt", "\nx");
  window.events.clear();
  window.progressSets.clear();
  search("", {});
  EXPECT_EQ(window.events, (Events{"Label6[empty.txt]", "Label6[empty.txt]"} + kFileDone +
                            Events{"Label6[lines.txt]"} + kFileDone +
                            Events{"Label6[text.txt]", kCannotOpen} + kLabelsEmptied));
  EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2, 3}));
  // A failed search leaves its text in the view, whereas one that runs to its end empties it.
  EXPECT_EQ(window.view.withCrLfBreaks(), "\r\nX");
}

TEST_F(FolderWideSearch, FailedSaveIsReportedWithoutIconAndNothingLeavesTheFolder) {
  file("notes.txt", "../x a/b");
  // Were the slash in an expression taken as a separator, "notes.txt - A/B.txt" would be B.txt
  // inside this folder. Both folders exist so that such a save could succeed and be noticed.
  std::filesystem::create_directory(out / "notes.txt - ..");
  std::filesystem::create_directory(out / "notes.txt - A");
  const std::string saveFailed =
      "message[ Nie mozna zapisac pliku. Blad w katalogu " + out.string() + " ][Error !!!][0]";

  for (const std::string expression : {"../x", "a/b"}) {
    SCOPED_TRACE(expression);
    window.events.clear();
    search(expression, {true, false});
    // Label6 twice, Label4, Label6 and the information box take indexes 0 to 4. The failed save
    // does not end the search: the find next question still follows.
    EXPECT_EQ(window.events[5], kSaveYes);
    EXPECT_EQ(window.events[6], saveFailed);
    EXPECT_EQ(window.events[7], kNextNo);
  }
  EXPECT_TRUE(std::filesystem::is_empty(out / "notes.txt - .."));
  EXPECT_TRUE(std::filesystem::is_empty(out / "notes.txt - A"));
  EXPECT_EQ(listedBytes("notes.txt"), "../x a/b");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(FolderWideSearch, NamedPipeEndsTheSearchWithoutWaiting) {
  file("a.txt", "nothing");
  file("pipe.txt", "ab");
  // The plain file only served to list the name and must make way for the pipe. Opening a pipe to
  // read normally waits for a writer, and there is none here.
  std::filesystem::remove(listed / "pipe.txt");
  const UnwrittenFifo fifo(listed / "pipe.txt");

  EXPECT_TRUE(fifo.returnsUnaided([&] { search("ab", {}); }));

  EXPECT_EQ(window.events, (Events{"Label6[a.txt]", "Label6[a.txt]"} + kFileDone +
                            Events{"Label6[pipe.txt]", kCannotOpen} + kLabelsEmptied));
}

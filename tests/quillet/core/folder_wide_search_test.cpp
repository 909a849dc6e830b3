#include "quillet/core/folder_wide_search.h"

#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "quillet/core/text_reading.h"
#include "testing/core/manual_clock.h"
#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "testing/quillet/recording_window.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/core/whole_file.h"

using Events = std::vector<std::string>;

namespace {

const std::string kSaveYes =
    "message[ Zapisac plik w innym katalogu ?][ Znaleziono wyrazenie][36] Yes";
const std::string kSaveNo =
    "message[ Zapisac plik w innym katalogu ?][ Znaleziono wyrazenie][36] No";
const std::string kNextYes = "message[ Znalezc nastepne ?][ Znaleziono][36] Yes";
const std::string kNextNo = "message[ Znalezc nastepne ?][ Znaleziono][36] No";
const std::string kSaveEsc =
    "message[ Zapisac plik w innym katalogu ?][ Znaleziono wyrazenie][36] Esc";
const std::string kNextEsc = "message[ Znalezc nastepne ?][ Znaleziono][36] Esc";
const std::string kCannotOpen = "message[ Problemy z otwarciem pliku.][ Error !!!][48]";
// Expected when the search of a file is over, with or without hits, but not for a file that ends
// the search with kCannotOpen.
const Events kFileDone = {"Label4[]", "Label6[]", "focus[edit1]"};
// Closes the log of a search, also after kCannotOpen. When nothing was found it comes twice after
// the information box.
const Events kLabelsEmptied = {"Label4[]", "Label6[]"};

// left is a copy, so shared constants such as kFileDone stay unchanged. A chain has to start with
// a typed Events{...}, since a bare brace list cannot be an operand.
Events operator+(Events left, const Events& right) {
  left.insert(left.end(), right.begin(), right.end());
  return left;
}

using Hit = std::tuple<std::string, std::size_t, std::size_t>;  // name, line, position

// Members are initialised in the order they are declared: folder has to stay above out and listed,
// which are built from its path.
class FolderWideSearch : public testing::Test {
 protected:
  // The listed files are opened through their folder, wherever the current
  // directory is.
  FolderWideSearch() {
    std::filesystem::create_directory(out);
    std::filesystem::create_directory(listed);
  }

  // Calls set the order of the search, and a name passed again is listed again. Removing the file
  // afterwards leaves its name listed, which is how tests set up a missing file.
  void file(const std::string& name, const std::string& bytes) {
    folder.write("listed/" + name, bytes);
    window.files.push_back(name);
  }

  // Needs one answer for each Yes/No box, in the order they come: for a hit, first save, then find
  // next. An answer left over means that an expected question was not asked. Events and hits are
  // not cleared here, so a test that searches twice clears what it compares.
  void search(const std::string& expression, std::deque<RecordingWindow::Answer> answers) {
    window.edit1 = expression;
    window.answers = std::move(answers);
    window.searchFolder(listed, out, recordHit);
    EXPECT_TRUE(window.answers.empty()) << "answers left over";
  }

  std::string listedBytes(const std::string& name) { return toolkit::readWholeFile(listed / name); }

  TempFolder folder;
  std::filesystem::path out = folder.path() / "sprawdzone";
  std::filesystem::path listed = folder.path() / "listed";
  RecordingWindow window;
  std::vector<Hit> hits;
  const RecordingWindow::HitListener recordHit = [this](const quillet::SearchHit& hit) {
    hits.emplace_back(hit.file, hit.line.index, hit.firstByte);
  };
};

}  // namespace

TEST_F(FolderWideSearch, HitInTheFirstFileSavedAsNameAndExpression) {
  file("a.txt", "xaby\nlast");
  file("b.txt", "nothing\n");

  search("ab", {true, false});

  // Label6 gets the first file's name twice before its search, a later one's once, and the name
  // again at a hit. The end of a hit is exclusive: ab in xaby is 1-3.
  EXPECT_EQ(window.events,
            (Events{"Label6[a.txt]", "Label6[a.txt]", "hit[0:1-3]", "Label4[XABY]", "Label6[a.txt]",
                    "information[ Znaleziono : AB]", kSaveYes, kNextNo} +
             kFileDone + Events{"Label6[b.txt]"} + kFileDone + kLabelsEmptied));
  // The copy holds the whole text, not just the line with the hit. LF becomes CR LF, but the last
  // line, which had no break, gets none.
  EXPECT_EQ(toolkit::readWholeFile(out / "a.txt - AB.txt"), "XABY\r\nLAST");
  EXPECT_EQ(listedBytes("a.txt"), "xaby\nlast");
  EXPECT_EQ(window.gauge.maxValue(), 2);
  EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2}));
  EXPECT_EQ(window.view.count(), 0u);
}

TEST_F(FolderWideSearch, NoToFindNextEndsOnlyTheCurrentFile) {
  file("a.txt", "AB ab\nab\n");
  file("b.txt", "zab");

  search("aB", {false, true, false, false, false, true});

  EXPECT_EQ(hits, (std::vector<Hit>{{"a.txt", 0, 0}, {"a.txt", 0, 3}, {"b.txt", 0, 1}}));
  const Events hitInA = {"Label4[AB AB]", "Label6[a.txt]", "information[ Znaleziono : AB]"};
  EXPECT_EQ(window.events, (Events{"Label6[a.txt]", "Label6[a.txt]", "hit[0:0-2]"} + hitInA +
                            Events{kSaveNo, kNextYes, "hit[0:3-5]"} + hitInA +
                            Events{kSaveNo, kNextNo} + kFileDone +
                            Events{"Label6[b.txt]", "hit[0:1-3]", "Label4[ZAB]", "Label6[b.txt]",
                                   "information[ Znaleziono : AB]", kSaveNo, kNextYes} +
                            kFileDone + kLabelsEmptied));
  EXPECT_TRUE(std::filesystem::is_empty(out));
}

// Esc on either question ends the whole search as if the list had ended
// there: nothing more is saved or searched, and the gauge shows every file.
TEST_F(FolderWideSearch, EscOnAQuestionEndsTheWholeSearch) {
  file("a.txt", "ab ab\n");
  file("b.txt", "ab\n");
  const Events hit = {"Label6[a.txt]", "Label6[a.txt]", "hit[0:0-2]",
                      "Label4[AB AB]", "Label6[a.txt]", "information[ Znaleziono : AB]"};
  // Esc on the save question leaves find next unasked, so that case scripts one answer. In the
  // other, the copy was saved before Esc and stays.
  const struct {
    const char* question;
    std::deque<RecordingWindow::Answer> answers;
    Events boxes;
    std::vector<std::string> copies;
  } cases[] = {
      {"save", {RecordingWindow::kEsc}, {kSaveEsc}, {}},
      {"find next", {true, RecordingWindow::kEsc}, {kSaveYes, kNextEsc}, {"a.txt - AB.txt"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.question);
    window.events.clear();
    window.progressSets.clear();
    hits.clear();
    // The listed files stay for the second case, but a copy left from the first would be counted
    // there.
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);

    search("ab", c.answers);

    EXPECT_EQ(window.events, hit + c.boxes + kFileDone + kLabelsEmptied);
    EXPECT_EQ(hits, (std::vector<Hit>{{"a.txt", 0, 0}}));
    EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2}));
    EXPECT_EQ(window.gauge.maxValue(), 2);
    EXPECT_EQ(window.view.count(), 0u);
    std::vector<std::string> copies;
    for (const auto& entry : std::filesystem::directory_iterator(out)) {
      copies.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(copies, c.copies);
  }
}

// a.txt ends in a and b.txt starts with b, so a search that joined the texts would report AB.
TEST_F(FolderWideSearch, NothingFoundAndNothingCarriedAcrossFiles) {
  file("a.txt", "one\nxa");
  file("b.txt", "b\n");

  search("ab", {});

  EXPECT_TRUE(hits.empty());
  EXPECT_EQ(
      window.events,
      (Events{"Label6[a.txt]", "Label6[a.txt]"} + kFileDone + Events{"Label6[b.txt]"} + kFileDone +
       Events{"information[ Nie znaleziono wyrazenia : AB]"} + kLabelsEmptied + kLabelsEmptied));
}

// The gauge steps to 2 before opening gone.txt fails, and stays there. c.txt is not reached
// although it holds ab, and no box says that nothing was found.
TEST_F(FolderWideSearch, VanishedFileEndsTheSearch) {
  file("a.txt", "nothing");
  file("gone.txt", "ab");
  file("c.txt", "ab");
  std::filesystem::remove(listed / "gone.txt");

  search("ab", {});

  EXPECT_EQ(window.events, (Events{"Label6[a.txt]", "Label6[a.txt]"} + kFileDone +
                            Events{"Label6[gone.txt]", kCannotOpen} + kLabelsEmptied));
  EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2}));
  EXPECT_EQ(window.gauge.progress(), 2);
}

// Large files, one with CR LF breaks: their hits are where they are, and a
// file gone meanwhile still ends the search at its turn.
TEST_F(FolderWideSearch, LargeFilesAreSearchedAlike) {
  const std::string line(29, 'x');
  std::string a, b;
  for (int i = 0; i < 10'000; ++i) {
    a += (i == 8000 ? "xabx" + line : line) + "\n";
    b += line + (i == 9999 ? "ab" : "\r\n");
  }
  file("a.txt", a);
  file("b.txt", b);
  file("c.txt", a);
  file("d.txt", a);
  std::filesystem::remove(listed / "c.txt");

  search("ab", {false, true, false, true});

  EXPECT_EQ(hits, (std::vector<Hit>{{"a.txt", 8000, 1}, {"b.txt", 9999, 29}}));
  const Events end = Events{"Label6[c.txt]", kCannotOpen} + kLabelsEmptied;
  ASSERT_GE(window.events.size(), end.size());
  EXPECT_EQ(
      Events(window.events.end() - static_cast<std::ptrdiff_t>(end.size()), window.events.end()),
      end);
  // c.txt still gets its step. d.txt exists and holds a match, but the search ends before it.
  EXPECT_EQ(window.progressSets, (std::vector<int>{1, 2, 3}));
}

// With no file listed, the box for a failed opening appears and the view keeps the text it held.
TEST_F(FolderWideSearch, EmptyListFailsAtOnce) {
  window.view.setText("held before\n");

  search("ab", {});

  EXPECT_EQ(window.events, (Events{kCannotOpen} + kLabelsEmptied));
  EXPECT_EQ(window.gauge.maxValue(), 0);
  EXPECT_EQ(window.view.withCrLfBreaks(), "held before\r\n");
}

// Files with no characters but breaks pass as searched without a hit. Once text.txt is listed, its
// x makes the second search stop with the same box as a file that cannot be opened.
TEST_F(FolderWideSearch, EmptyExpressionFailsAtTheFirstCharacterOfAnyFile) {
  file("empty.txt", "");
  file("lines.txt", "\n\n");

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
  // The text of the file that stopped the search stays in the view, whereas a search that runs
  // through all files leaves it empty.
  EXPECT_EQ(window.view.withCrLfBreaks(), "\r\nX");
}

TEST_F(FolderWideSearch, FailedSaveIsReportedWithoutIconAndNothingLeavesTheFolder) {
  file("notes.txt", "../x a/b");
  // Taken as paths, the copies' names would lead to X.txt in the first folder and B.txt in the
  // second. As both folders exist, such a write could succeed; the test expects the failure box
  // and empty folders instead.
  std::filesystem::create_directory(out / "notes.txt - ..");
  std::filesystem::create_directory(out / "notes.txt - A");
  // On Windows the box names the fixed output folder.
  const std::string named = toolkit::platform::kWindows ? "C:\\SPRAWDZONE" : out.string();
  const std::string saveFailed =
      "message[ Nie mozna zapisac pliku. Blad w katalogu " + named + " ][Error !!!][0]";

  for (const std::string expression : {"../x", "a/b"}) {
    SCOPED_TRACE(expression);
    window.events.clear();
    search(expression, {true, false});
    // Six events come first: two labels, the hit, two labels and the information box. A failed
    // save does not end the search, as find next is still asked.
    EXPECT_EQ(window.events[6], kSaveYes);
    EXPECT_EQ(window.events[7], saveFailed);
    EXPECT_EQ(window.events[8], kNextNo);
  }
  EXPECT_TRUE(std::filesystem::is_empty(out / "notes.txt - .."));
  EXPECT_TRUE(std::filesystem::is_empty(out / "notes.txt - A"));
  EXPECT_EQ(listedBytes("notes.txt"), "../x a/b");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

// What the view shows is what the search finds: each line is read in its own
// code page, the typed expression (UTF-8) is matched in it, only a to z are
// upper-cased, a copy keeps the file's own bytes and its name spells the
// expression as typed, upper-cased, in UTF-8.
TEST_F(FolderWideSearch, CodePagesOfFilesAndTheTypedExpression) {
  const std::string utf8A = "\xc4\x85";  // ą
  // This byte and 0x9c are UTF-8 continuation bytes: without a lead byte before them their line is
  // not valid UTF-8 and is read as Windows-1250.
  const std::string windows1250A = "\xb9";
  const std::string windows1250S = "\x9c";  // ś, never UTF-8 alone
  // Positions count bytes from the start of the line. In the last case both lines hold the same
  // three bytes, but 0x9c in front of the second makes it Windows-1250, so only the first gives a
  // hit.
  const struct {
    const char* situation;
    std::string file;
    std::string typed;
    std::vector<Hit> hits;
    std::string copy;  // the copy's content, when there is a hit
    std::string copyName;
  } cases[] = {
      {"Windows-1250 file",
       "kot " + windows1250A + "\n",
       utf8A,
       {{"f.txt", 0, 4}},
       "KOT " + windows1250A + "\r\n",
       "f.txt - " + utf8A + ".txt"},
      {"UTF-8 file",
       "kot " + utf8A + "\n",
       utf8A,
       {{"f.txt", 0, 4}},
       "KOT " + utf8A + "\r\n",
       "f.txt - " + utf8A + ".txt"},
      {"mixed file",
       utf8A + "b\r\n" + windows1250A + "b " + windows1250S + "\r\nab",
       utf8A + "b",
       {{"f.txt", 0, 0}, {"f.txt", 1, 0}},
       utf8A + "B\r\n" + windows1250A + "B " + windows1250S + "\r\nAB",
       "f.txt - " + utf8A + "B.txt"},
      // Capitals with diacritics are not the small letters.
      {"diacritic capital", "kot " + utf8A, "\xc4\x84", {}, "", ""},
      // A character Windows-1250 lacks is found in UTF-8 lines only.
      {"character without a Windows-1250 byte",
       "\xe6\xbc\xa2\n" + windows1250S + "\xe6\xbc\xa2",
       "\xe6\xbc\xa2",
       {{"f.txt", 0, 0}},
       "\xe6\xbc\xa2\r\n" + windows1250S + "\xe6\xbc\xa2",
       "f.txt - \xe6\xbc\xa2.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.situation);
    // file() lists f.txt again for each case, so without this it would be searched more than once.
    window.files.clear();
    hits.clear();
    std::filesystem::remove_all(out);
    std::filesystem::create_directory(out);
    file("f.txt", c.file);
    std::deque<RecordingWindow::Answer> answers;
    // Yes to save and Yes to find next for each hit. The mixed file has two hits, so four answers;
    // both saves use one name, which leaves a single copy in out.
    for (std::size_t i = 0; i < c.hits.size(); ++i) answers.insert(answers.end(), {true, true});
    window.edit1 = c.typed;
    window.answers = answers;
    window.searchFolder(listed, out, recordHit);

    EXPECT_EQ(hits, c.hits);
    EXPECT_EQ(listedBytes("f.txt"), c.file);
    if (c.hits.empty()) {
      EXPECT_TRUE(std::filesystem::is_empty(out));
    } else {
      // The name is UTF-8, while a path built straight from a std::string would be read in the
      // narrow code page on Windows.
      EXPECT_EQ(toolkit::readWholeFile(out / toolkit::platform::pathOfBytes(c.copyName)), c.copy);
      EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), {}), 1);
    }
  }
}

TEST_F(FolderWideSearch, NamedPipeEndsTheSearchWithoutWaiting) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows folders hold no named pipes";
  file("a.txt", "nothing");
  file("pipe.txt", "ab");
  // The name stays listed while a FIFO takes the file's place. Opening a FIFO for reading normally
  // blocks until a writer comes, so returnsUnaided checks that the search comes back by itself.
  std::filesystem::remove(listed / "pipe.txt");
  const UnwrittenFifo fifo(listed / "pipe.txt");

  EXPECT_TRUE(fifo.returnsUnaided([&] { search("ab", {}); }));

  EXPECT_EQ(window.events, (Events{"Label6[a.txt]", "Label6[a.txt]"} + kFileDone +
                            Events{"Label6[pipe.txt]", kCannotOpen} + kLabelsEmptied));
}

namespace {

// Every hit of a folder-wide search that goes on after each: listed name,
// line, column and the line as the view shows it; or the failure.
struct SearchRecord {
  std::vector<std::tuple<std::string, std::size_t, std::size_t, std::string>> hits;
  bool failed = false;
  bool operator==(const SearchRecord&) const = default;
};

SearchRecord searchGoingOn(const std::string& expression, const std::filesystem::path& folder,
                           const std::vector<std::string>& names, unsigned helpers,
                           const std::function<void()>& atEachHit = {},
                           const toolkit::Clock& clock = toolkit::Clock::steady()) {
  struct Sink final : quillet::SearchSink {
    SearchRecord record;
    std::function<void()> atEachHit;
    void listed(int, const std::string&) override {}
    void progress(int) override {}
    void fileBegun(const std::string&) override {}
    void fileDone() override {}
    quillet::AfterHit hit(const quillet::SearchHit& hit) override {
      record.hits.emplace_back(hit.file, hit.line.index, hit.firstByte,
                               hit.text.lineText(hit.line));
      if (atEachHit) atEachHit();
      return quillet::AfterHit::kContinue;
    }
    void failed(quillet::SearchFailure, const std::string&) override { record.failed = true; }
    void ended(const std::string&, bool) override {}
  } sink;
  sink.atEachHit = atEachHit;
  quillet::TextView view;
  quillet::searchFolder(expression, toolkit::Folder(folder), names, view, sink, helpers, clock);
  return sink.record;
}

// Files looked at ahead are used only once they are older than the file
// clock's step; these are, so that the looks made ahead are what is used.
void letTheFilesAge() { std::this_thread::sleep_for(std::chrono::milliseconds(120)); }

}  // namespace

// Files are read and looked at in pieces of quillet::kLookPiece: hits and
// line breaks at and across their boundaries are found where they are, with
// the lines counted right, however many threads look ahead.
TEST(FolderWideSearchPieces, HitsAtAndAcrossPieceBoundaries) {
  constexpr std::size_t kPiece = quillet::kLookPiece;
  // Lines of 64 bytes up to `size`, breaks as given.
  const auto lines = [](std::size_t size, const std::string& lineBreak) {
    std::string text;
    while (text.size() + 64 <= size) text += std::string(64 - lineBreak.size(), 'x') + lineBreak;
    return text + std::string(size - text.size(), 'x');
  };
  const std::string utf8Z = "\xc5\xbc", windows1250Z = "\xbf";
  const struct {
    std::string name;
    std::string bytes;
    std::string expression;
    std::size_t line;
    std::size_t column;
  } cases[] = {
      {"across.txt", lines(kPiece - 1, "\n") + "ab\n", "ab", kPiece / 64 - 1, 63},
      {"crlf.txt", lines(kPiece - 1, "\r\n") + "\nab", "ab", kPiece / 64, 0},
      {"one-piece.txt", lines(kPiece - 2, "\n") + "ab", "ab", kPiece / 64 - 1, 62},
      {"third-piece.txt", lines(2 * kPiece + 100, "\r\n") + "\r\nxab", "ab", 2 * kPiece / 64 + 2,
       1},
      {"zero-bytes.txt", lines(kPiece - 3, "\n") + std::string("\0ab", 3), "ab", kPiece / 64 - 1,
       62},
      {"utf8.txt", lines(kPiece - 1, "\n") + utf8Z + "aba\n", utf8Z + "ab", kPiece / 64 - 1, 63},
      {"windows1250.txt", lines(kPiece - 1, "\n") + windows1250Z + "ab\x9c\n", utf8Z + "ab",
       kPiece / 64 - 1, 63},
  };
  const TempFolder folder;
  for (const auto& c : cases) folder.write(c.name, c.bytes);
  folder.write("empty.txt", "");
  letTheFilesAge();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> names = {"empty.txt", c.name};
    const SearchRecord alone = searchGoingOn(c.expression, folder.path(), names, 0);
    ASSERT_EQ(alone.hits.size(), 1u);
    EXPECT_FALSE(alone.failed);
    const auto& [file, line, column, text] = alone.hits.front();
    EXPECT_EQ(file, c.name);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(column, c.column);
    EXPECT_EQ(searchGoingOn(c.expression, folder.path(), names, 3), alone);
  }
}

// Many files, more than are looked at ahead at once, with and without hits,
// some larger than what is kept ahead and one with more hits than are found
// ahead: every hit is reported in list order as by the search alone.
TEST(FolderWideSearchPieces, ManyFilesAlikeOnAnyNumberOfHelpers) {
  const TempFolder folder;
  std::vector<std::string> names;
  SearchRecord expected;
  for (int i = 0; i < 300; ++i) {
    const std::string name = "f" + std::to_string(1000 + i) + ".txt";
    names.push_back(name);
    std::string bytes;
    if (i % 50 == 7) {
      // Larger than a piece; the sizes of these add up past what is kept ahead.
      bytes = std::string(std::size_t{3} << 20, 'x') + "\nxab";
      expected.hits.emplace_back(name, 1, 1, "XAB");
    } else if (i == 123) {
      for (std::size_t line = 0; line < quillet::LookingAhead::kHitsAhead + 10; ++line) {
        bytes += "ab\n";
        expected.hits.emplace_back(name, line, 0, "AB");
      }
    } else if (i % 3 == 0) {
      bytes = "one\r\ntwo ab\r\n";
      expected.hits.emplace_back(name, 1, 4, "TWO AB");
    } else {
      bytes = "nothing here\n" + std::string(static_cast<std::size_t>(i), 'y');
    }
    folder.write(name, bytes);
  }
  letTheFilesAge();
  for (const unsigned helpers : {0u, 1u, 5u}) {
    SCOPED_TRACE(helpers);
    EXPECT_EQ(searchGoingOn("ab", folder.path(), names, helpers), expected);
  }
}

// A file larger than a view holds fails the search as before, whatever it
// holds: it is never read.
TEST(FolderWideSearchPieces, AFileLargerThanAViewHoldsEndsTheSearch) {
  const TempFolder folder;
  folder.write("a.txt", "ab");
  folder.write("huge.txt", "");
  std::filesystem::resize_file(folder.path() / "huge.txt", toolkit::kTextViewCapacity + 1);
  folder.write("c.txt", "ab");
  const std::vector<std::string> names = {"a.txt", "huge.txt", "c.txt"};
  letTheFilesAge();
  for (const unsigned helpers : {0u, 2u}) {
    SCOPED_TRACE(helpers);
    const SearchRecord record = searchGoingOn("ab", folder.path(), names, helpers);
    EXPECT_TRUE(record.failed);
    EXPECT_EQ(record.hits.size(), 1u);
  }
}

// A file looked at ahead is searched as it is at its turn when the user had
// time to change it while the boxes of a hit before it waited; a hit answered
// at once gave nobody that time, and the look made ahead stands.
TEST(FolderWideSearchPieces, FilesChangedWhileTheUserAnswersAreSearchedAsTheyAreNow) {
  for (const bool slowAnswer : {true, false}) {
    SCOPED_TRACE(slowAnswer ? "answered after a while" : "answered at once");
    const TempFolder folder;
    folder.write("a.txt", "ab");
    folder.write("b.txt", "before\n");
    const std::vector<std::string> names = {"a.txt", "b.txt"};
    letTheFilesAge();
    ManualClock clock;
    bool changed = false;
    const auto answer = [&] {
      if (changed) return;
      changed = true;
      // b.txt is looked at meanwhile; then the user writes it.
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
      folder.write("b.txt", "now ab\n");
      if (slowAnswer) clock.advance(std::chrono::seconds(5));
    };

    const SearchRecord record = searchGoingOn("ab", folder.path(), names, 2, answer, clock);

    SearchRecord expected;
    expected.hits.emplace_back("a.txt", 0, 0, "AB");
    if (slowAnswer) expected.hits.emplace_back("b.txt", 0, 4, "NOW AB");
    EXPECT_EQ(record, expected);
  }
}

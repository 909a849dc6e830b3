/*
 * Checks how a text view splits bytes into lines, changes them and gives them back with CR LF
 * breaks. Bytes come in through load, setText or take, and the tests read them as lines, as stored
 * text or as the text to save. The revision ties the tests together: it moves when the text reads
 * differently and stays when it does not. Turning breaks and upper-casing can wait until a read
 * needs them, so the order of the reads within a test matters.
 */
#include "quillet/core/text_view.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testing/core/temp_folder.h"
#include "toolkit/core/error.h"

using namespace std::string_literals;

namespace {

std::vector<std::string> linesOf(const quillet::TextView& view) {
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < view.count(); ++i) lines.emplace_back(view.get(i));
  return lines;
}

// The bytes of a file, the lines they must give, and the bytes withCrLfBreaks must return, which
// differ from the file's wherever a break was a lone LF or CR.
struct BreakCase {
  std::string file;
  std::vector<std::string> lines;
  std::string saved;
};

}  // namespace

// A break ends a line and does not start another: "A\r\n" is one line, "A\r\n\r\n" two, the second
// empty. A CR with an LF after it counts once, so "\r\r\n" is a lone CR and then a pair. A last
// line without a break is saved without one.
TEST(TextView, LoadTurnsEveryBreakIntoOneAndSaveWritesCrLf) {
  const std::vector<BreakCase> cases = {
      {"", {}, ""},
      {"A", {"A"}, "A"},
      {"A\r\n", {"A"}, "A\r\n"},
      {"A\r\n\r\n", {"A", ""}, "A\r\n\r\n"},
      {"A\nB\n", {"A", "B"}, "A\r\nB\r\n"},
      {"A\rB\nC\r\nD", {"A", "B", "C", "D"}, "A\r\nB\r\nC\r\nD"},
      {"A\n\rB", {"A", "", "B"}, "A\r\n\r\nB"},  // LF then CR: two breaks
      {"\r\r\n", {"", ""}, "\r\n\r\n"},
      {"a\0b\nc\0"s, {"a\0b"s, "c\0"s}, "a\0b\r\nc\0"s},  // NUL ends nothing
  };
  TempFolder folder;
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.file));
    quillet::TextView view;
    view.load(folder.write("f.txt", c.file).string());
    EXPECT_EQ(linesOf(view), c.lines);
    // Reading at or past the count gives an empty line; the empty file tries this with a count of
    // 0.
    EXPECT_EQ(view.get(view.count()), "");
    EXPECT_EQ(view.get(view.count() + 5), "");
    EXPECT_EQ(view.withCrLfBreaks(), c.saved);
  }
}

TEST(TextView, LongLineStaysWhole) {
  TempFolder folder;
  // The last of the 5000 characters differs, so a line cut short would show.
  const std::string line = std::string(4999, 'x') + "y";
  quillet::TextView view;
  view.load(folder.write("long.txt", "a\n" + line + "\nb").string());
  ASSERT_EQ(view.count(), 3u);
  EXPECT_EQ(view.get(1), line);
  EXPECT_EQ(view.withCrLfBreaks(), "a\r\n" + line + "\r\nb");
}

TEST(TextView, FailedLoadLeavesTextAsItWas) {
  TempFolder folder;
  quillet::TextView view;
  view.setText("kept\n");
  const auto revision = view.revision();
  EXPECT_THROW(view.load((folder.path() / "gone.txt").string()), toolkit::Error);
  EXPECT_THROW(view.load(folder.path().string()), toolkit::Error);
  EXPECT_EQ(view.withCrLfBreaks(), "kept\r\n");
  EXPECT_EQ(view.revision(), revision);
}

TEST(TextView, PutReplacesOneLineAndKeepsItsBreak) {
  quillet::TextView view;
  view.setText("ab\ncd\n");
  auto revision = view.revision();

  view.put(0, "XY");
  EXPECT_NE(view.revision(), revision);
  view.put(1, "longer");
  view.put(2, "past the end");
  view.put(7, "far past");
  EXPECT_EQ(view.withCrLfBreaks(), "XY\r\nlonger\r\n");

  view.put(0, "");
  EXPECT_EQ(linesOf(view), (std::vector<std::string>{"", "longer"}));

  revision = view.revision();
  view.put(1, "longer");
  EXPECT_EQ(view.revision(), revision) << "an unchanged line is no change";
}

TEST(TextView, UpperCaseAndClear) {
  quillet::TextView view;
  view.setText("ab\r\nc\xfd\xc5\xbc\r\n");
  auto revision = view.revision();
  view.upperCase();
  EXPECT_EQ(view.withCrLfBreaks(), "AB\r\nC\xfd\xc5\xbc\r\n");
  EXPECT_NE(view.revision(), revision);

  revision = view.revision();
  view.clear();
  EXPECT_EQ(view.count(), 0u);
  EXPECT_EQ(view.get(0), "");
  EXPECT_EQ(view.withCrLfBreaks(), "");
  EXPECT_NE(view.revision(), revision);
}

// Until the text is read, a search sees the upper-casing through letters();
// reading a line alone leaves the rest to be upper-cased when it is read.
TEST(TextView, UpperCasingWaitsUntilTheTextIsRead) {
  quillet::TextView view;
  view.setText("ab\ncd");
  view.upperCase();
  EXPECT_EQ(view.storedText(), "ab\ncd");
  EXPECT_EQ(view.letters(), quillet::TextLetters::kUpperCased);
  EXPECT_EQ(view.lineText(1), "CD");
  EXPECT_EQ(view.storedText(), "ab\ncd");

  const auto revision = view.revision();
  EXPECT_EQ(view.text(), "AB\nCD");
  EXPECT_EQ(view.storedText(), "AB\nCD");
  EXPECT_EQ(view.letters(), quillet::TextLetters::kAsStored);
  EXPECT_EQ(view.revision(), revision) << "the text reads the same";

  // Upper-casing applies to the text held when it was asked for, not to text set later.
  view.setText("ef");
  EXPECT_EQ(view.letters(), quillet::TextLetters::kAsStored);
  EXPECT_EQ(view.text(), "ef");
}

// The window's view shows the bytes the text holds; whatever changes the text
// afterwards leaves the shown bytes as they were.
TEST(TextView, SharedBytesNeverChangeUnderTheirViewer) {
  quillet::TextView view;
  view.setText("ab\ncd");
  view.upperCase();
  const std::shared_ptr<const std::string> shown = view.sharedText();
  EXPECT_EQ(*shown, "AB\nCD");
  EXPECT_EQ(shown->data(), view.storedText().data()) << "held twice";

  // The new line is as long as the old one, so writing it in place would alter the bytes still
  // shown.
  view.put(0, "xy");
  view.upperCase();
  EXPECT_EQ(view.text(), "XY\nCD");
  view.put(1, "longer");
  EXPECT_EQ(view.text(), "XY\nlonger");
  view.clear();
  EXPECT_EQ(*shown, "AB\nCD");
}

// A file's bytes read elsewhere keep their breaks until the lines are
// asked for; what the view shows and saves is the same as after a load.
TEST(TextView, TakesAFileReadElsewhereAndHandsItsRoomBack) {
  quillet::TextView view;
  quillet::ReadText read;
  read.bytes = "first line\r\nsecond\rthird";
  view.take(std::move(read), "/folder/f.txt");
  EXPECT_EQ(view.source(), "/folder/f.txt");
  // This has to come before the lines are read, which shrinks the 24 bytes to 23 as CR LF becomes
  // a single LF.
  EXPECT_EQ(view.heldBytes(), "first line\r\nsecond\rthird");
  EXPECT_EQ(linesOf(view), (std::vector<std::string>{"first line", "second", "third"}));
  EXPECT_EQ(view.storedText(), "first line\nsecond\nthird");

  // Comparing addresses works because the text is too long for a string's inline buffer; a short
  // one would move to a new address.
  const char* bytes = view.storedText().data();
  std::string room = view.release();
  EXPECT_EQ(room.data(), bytes);
  EXPECT_EQ(view.count(), 0u);
  EXPECT_EQ(view.source(), "");

  view.setText("shown\n");
  const std::shared_ptr<const std::string> shown = view.sharedText();
  EXPECT_EQ(view.release(), "") << "bytes a viewer holds stay with it";
  EXPECT_EQ(*shown, "shown\n");
}

#include "vesmor/core/text_lines.h"

#include <gtest/gtest.h>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"

using Lines = std::vector<std::string>;
using namespace std::string_literals;

namespace {

// The lines of a text as the canonical form holds them, without their breaks;
// a file that is no text is cut at its LF bytes only.
std::vector<std::string> textLines(std::string_view bytes) {
  const std::string text = vesmor::canonicalText(bytes);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // Only other content than text may lack a last break.
    const std::size_t lineEnd = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text, start, lineEnd - start);
    start = lineEnd + 1;
  }
  return lines;
}

}  // namespace

TEST(TextLines, SplitsAtEveryKindOfBreakAndLeavesOutALastEmptyLine) {
  const std::vector<std::pair<std::string, Lines>> cases = {
      {"", {}},
      {"\n", {""}},
      {"\r", {""}},
      {"A", {"A"}},
      {"A\r\n", {"A"}},
      {"A\n\n", {"A", ""}},
      {"A\r\nB\rC\nD", {"A", "B", "C", "D"}},
      {"A\r\r\nB", {"A", "", "B"}},
      {"A\n\rB", {"A", "", "B"}},
      {"A\0B\tC \n"s, {"A\0B\tC "s}},
      // Not text: cut at LF only, every other byte kept.
      {"A\0\r\nB\rC"s, {"A\0\r"s, "B\rC"}},
  };
  for (const auto& [bytes, lines] : cases) {
    EXPECT_EQ(textLines(bytes), lines) << testing::PrintToString(bytes);
  }
}

// Each pair is compared twice: by the line model, and by a click on Button1 in
// a folder holding the two files, which keeps one of them exactly when their
// texts are the same.
TEST(TextLines, ComparisonOfTwoFiles) {
  const std::string longLine(5000, 'x');
  const std::string piecesOfIt = longLine.substr(0, 4096) + "\n" + longLine.substr(4096);
  const std::string prefix(4096, 'a');
  // The start of a PNG file: its signature holds CR LF, its chunks NUL bytes.
  const std::string png = "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"s;
  const std::string pngWithLf = "\x89PNG\n\x1a\n\0\0\0\rIHDR\0\0\0\x10"s;
  struct Case {
    std::string title;
    std::string a, b;
    bool same;
  };
  const std::vector<Case> cases = {
      {"LF and CR LF", "A\nB\n", "A\r\nB\r\n", true},
      {"lone CR", "A\rB", "A\nB", true},
      {"CR before CR LF is a break of its own", "A\r\r\nB", "A\n\nB", true},
      {"one final break does not matter", "A\r\nB", "A\r\nB\r\n", true},
      {"a second final break does", "A\nB\n", "A\nB\n\n", false},
      {"two empty files", "", "", true},
      {"empty file and one break", "", "\n", false},
      {"one break of either kind", "\n", "\r\n", true},
      {"an empty line in between counts", "A\n\nB", "A\nB", false},
      {"letter case", "Ala ma kota", "ala ma kota", false},
      {"trailing blank", "A \n", "A\n", false},
      {"tab against blanks", "A\tB", "A    B", false},
      {"a long line is not its pieces as lines", longLine, piecesOfIt, false},
      {"a difference after character 4096", prefix + "b", prefix + "c", false},
      {"a long line equals itself", prefix + "bc\r\n", prefix + "bc", true},
      {"a difference after NUL", "A\0B"s, "A\0C"s, false},
      {"a NUL at the end", "A\0"s, "A", false},
      {"with a NUL, a final break counts", "A\0\r\n"s, "A\0"s, false},
      {"with a NUL, the kind of break counts", "A\0\r\nB"s, "A\0\nB"s, false},
      {"a picture and its copy with LF for CR LF", png, pngWithLf, false},
      {"a picture and its copy", png, png, true},
      {"the same bytes with a NUL", "A\0\rB\n"s, "A\0\rB\n"s, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    EXPECT_EQ(vesmor::canonicalText(c.a) == vesmor::canonicalText(c.b), c.same);

    TempFolder folder;
    folder.write("a.txt", c.a);
    folder.write("b.txt", c.b);
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops);
    EXPECT_EQ(click.error, "");
    EXPECT_EQ(click.deletedByFirstPass, c.same ? Lines{"b.txt"} : Lines{});
    EXPECT_EQ(folder.exists("b.txt"), !c.same);
    EXPECT_TRUE(folder.exists("a.txt"));
  }
}

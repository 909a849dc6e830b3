#include "quillet/core/expression_scan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/line_breaks.h"

using namespace std::string_literals;

namespace {

using Hit = std::pair<std::size_t, std::size_t>;  // line, position

struct ScanCase {
  std::string expression;
  std::vector<std::string> lines;
  std::vector<Hit> hits;
};

// Every hit, the lines joined by LF and searched as one text, each hit mapped
// back to its line and its position there.
std::vector<Hit> scanAll(const std::string& expression, const std::vector<std::string>& lines,
                         quillet::TextLetters letters = quillet::TextLetters::kAsStored) {
  const quillet::ExpressionScan scan(expression);
  std::string text;
  std::vector<std::size_t> lineStarts;
  for (const std::string& line : lines) {
    if (!lineStarts.empty()) text += '\n';
    lineStarts.push_back(text.size());
    text += line;
  }
  std::vector<Hit> hits;
  quillet::PassedBreaks passed;
  for (auto hit = scan.find(text, 0, letters, &passed); hit;
       hit = scan.find(text, hit->position + hit->length, letters, &passed)) {
    const auto line = std::upper_bound(lineStarts.begin(), lineStarts.end(), hit->position) -
                      lineStarts.begin() - 1;
    hits.emplace_back(line, hit->position - lineStarts[static_cast<std::size_t>(line)]);
    // The breaks passed on the way tell the line and where it starts.
    EXPECT_EQ(passed.count, static_cast<std::size_t>(line));
    if (line > 0) {
      EXPECT_EQ(passed.last + 1, lineStarts[static_cast<std::size_t>(line)]);
    }
    EXPECT_EQ(text.find('\n', hit->position), text.find('\n', hit->position + hit->length - 1))
        << "a hit across a line break";
  }
  return hits;
}

}  // namespace

TEST(ExpressionScan, FindsEveryOccurrenceLeftToRightWithinLines) {
  const std::string longLine = std::string(4500, 'X') + "QZ" + std::string(498, 'X');
  const std::vector<ScanCase> cases = {
      {"AB", {"XABY"}, {{0, 1}}},
      {"AB", {"AAB"}, {{0, 1}}},  // the mismatching A begins the match
      {"AA", {"AAAA"}, {{0, 0}, {0, 2}}},
      {"AA", {"AAA"}, {{0, 0}}},  // never overlapping
      {"ABA", {"ABABA"}, {{0, 0}}},
      {"A", {"A1", "A2", "A3"}, {{0, 0}, {1, 0}, {2, 0}}},
      {"A", {"AAA", "X", "A"}, {{0, 0}, {0, 1}, {0, 2}, {2, 0}}},  // no line passed over
      {"AB", {"XAB", "AB1", "ABZ"}, {{0, 1}, {1, 0}, {2, 0}}},
      {"ABC", {"XAB", "CY"}, {}},  // never across a break
      {"ABC", {"XAB", "", "CY"}, {}},
      {"AB", {"A", "B"}, {}},
      {"A", {"", "", "BA"}, {{2, 1}}},
      {"YZ", {"XYZ"}, {{0, 1}}},
      {"ABCD", {"ABC"}, {}},
      {"AB", {"X\0AB\0AB"s}, {{0, 2}, {0, 5}}},
      {"A\0B"s, {"XA\0B"s}, {{0, 1}}},
      {"Q", {"q"}, {}},  // exact bytes: callers upper-case both sides
      {"QZ", {longLine}, {{0, 4500}}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expression) + " in " + testing::PrintToString(c.lines));
    EXPECT_EQ(scanAll(c.expression, c.lines), c.hits);
  }
}

TEST(ExpressionScan, FindStartsWhereAsked) {
  const quillet::ExpressionScan scan("A");
  const auto letters = quillet::TextLetters::kAsStored;
  EXPECT_EQ(scan.find("AAA\nXA", 1, letters)->position, 1u);
  EXPECT_EQ(scan.find("AAA\nXA", 3, letters)->position, 5u);
  EXPECT_FALSE(scan.find("AAA\nXA", 6, letters));
  EXPECT_FALSE(scan.find("AAA", 7, letters));
}

TEST(ExpressionScan, EmptyExpressionFailsAtTheFirstCharacter) {
  const quillet::ExpressionScan scan("");
  const auto letters = quillet::TextLetters::kAsStored;
  EXPECT_FALSE(scan.find("", 0, letters));
  EXPECT_FALSE(scan.find("\n\n", 0, letters));
  EXPECT_FALSE(scan.find("X\n\n", 1, letters));
  EXPECT_THROW(scan.find("\n\nX", 0, letters), toolkit::Error);
  EXPECT_THROW(scan.requireExpression(), toolkit::Error);
  EXPECT_NO_THROW(quillet::ExpressionScan("A").requireExpression());
}

// A text whose letters are read upper-cased (the view shows it so) matches a
// capital expression in either case; nothing but a to z is folded.
TEST(ExpressionScan, TextReadUpperCased) {
  const std::vector<ScanCase> cases = {
      {"AB", {"xaby", "XaBy", "ab"}, {{0, 1}, {1, 1}, {2, 0}}},
      {"KOTA", {"kot", "a kota", "KoTa"}, {{1, 2}, {2, 0}}},
      {"Q", {"q", "Q"}, {{0, 0}, {1, 0}}},
      // Bytes next to the letters in the character table stay themselves.
      {"@[", {"`{", "@["}, {{1, 0}}},
      {"A", {"\xe1\xc1", "\xc3\xa1"}, {}},
      // Letters with diacritics are not upper-cased.
      {"\xc4\x84", {"\xc4\x85", "\xc4\x84"}, {{1, 0}}},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expression) + " in " + testing::PrintToString(c.lines));
    EXPECT_EQ(scanAll(c.expression, c.lines, quillet::TextLetters::kUpperCased), c.hits);
  }
}

// The expression is typed (UTF-8); each line is read in its own code page:
// UTF-8 where it is valid UTF-8, Windows-1250 otherwise.
TEST(ExpressionScan, EachLineInItsOwnCodePage) {
  const std::string utf8A = "\xc4\x85";     // ą
  const std::string windows1250A = "\xb9";  // ą
  const std::string utf8Z = "\xc5\xbc";     // ż
  const std::string windows1250Z = "\xbf";  // ż
  const std::string stray = "\x9c";         // ś in Windows-1250, never UTF-8 alone
  const struct {
    std::string expression;
    std::vector<std::string> lines;
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> hits;  // line, position, length
  } cases[] = {
      {utf8A, {"kot " + utf8A}, {{0, 4, 2}}},
      {utf8A, {"kot " + windows1250A}, {{0, 4, 1}}},
      {utf8A,
       {"x" + utf8A, windows1250A + "x" + windows1250A, utf8A + utf8A},
       {{0, 1, 2}, {1, 0, 1}, {1, 2, 1}, {2, 0, 2}, {2, 2, 2}}},
      // One stray byte makes its whole line Windows-1250, where the UTF-8
      // bytes of ą read as two other letters.
      {utf8A, {utf8A + stray, utf8A}, {{1, 0, 2}}},
      // In a UTF-8 line the Windows-1250 byte of ą is part of another
      // character and no ą.
      {utf8A, {"\xc5\xb9"}, {}},
      {"Z" + utf8Z + "A",
       {"Z" + windows1250Z + "A " + stray, "Z" + utf8Z + "A"},
       {{0, 0, 3}, {1, 0, 4}}},
      // A character Windows-1250 lacks is found in UTF-8 lines only.
      {"\xe6\xbc\xa2", {"\xe6\xbc\xa2", "\xe6\xbc\xa2" + stray}, {{0, 0, 3}}},
      // ASCII is spelt alike in both.
      {"KOT", {"KOT " + stray, "KOT"}, {{0, 0, 3}, {1, 0, 3}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expression) + " in " + testing::PrintToString(c.lines));
    const quillet::ExpressionScan scan(c.expression);
    std::string text;
    for (const std::string& line : c.lines) text += (text.empty() ? "" : "\n") + line;
    std::vector<std::tuple<std::size_t, std::size_t, std::size_t>> hits;
    quillet::PassedBreaks passed;
    for (auto hit = scan.find(text, 0, quillet::TextLetters::kAsStored, &passed); hit;
         hit = scan.find(text, hit->position + hit->length, quillet::TextLetters::kAsStored,
                         &passed)) {
      const std::size_t lineStart = text.rfind('\n', hit->position);
      const std::size_t line = static_cast<std::size_t>(std::count(
          text.begin(), text.begin() + static_cast<std::ptrdiff_t>(hit->position), '\n'));
      EXPECT_EQ(passed.count, line);
      EXPECT_EQ(passed.last, lineStart);
      hits.emplace_back(
          line, lineStart == std::string::npos ? hit->position : hit->position - lineStart - 1,
          hit->length);
    }
    EXPECT_EQ(hits, c.hits);
  }
}

// Over a long text, searched in stretches of growing size, the code page of
// each hit's line still decides.
TEST(ExpressionScan, CodePagesAcrossALongText) {
  const std::string utf8A = "\xc4\x85";
  std::string text;
  std::vector<std::size_t> expected;
  for (int i = 0; i < 3000; ++i) {
    text += std::string(static_cast<std::size_t>(i % 97), 'x');
    if (i % 3 == 0) {
      expected.push_back(text.size());
      text += utf8A;
    } else if (i % 3 == 1) {
      expected.push_back(text.size());
      text += "\xb9\x9c";
    }
    text += '\n';
  }
  const quillet::ExpressionScan scan(utf8A);
  // With a cursor each spelling is looked for once up to its next
  // occurrence; the hits are the same.
  for (const bool withCursor : {false, true}) {
    SCOPED_TRACE(withCursor);
    quillet::ExpressionScan::Cursor cursor;
    quillet::ExpressionScan::Cursor* const used = withCursor ? &cursor : nullptr;
    const auto letters = quillet::TextLetters::kAsStored;
    std::vector<std::size_t> positions;
    for (auto hit = scan.find(text, 0, letters, nullptr, used); hit;
         hit = scan.find(text, hit->position + hit->length, letters, nullptr, used)) {
      positions.push_back(hit->position);
    }
    EXPECT_EQ(positions, expected);
  }
}

TEST(ExpressionScan, ALineBreakInTheExpressionIsNeverFound) {
  for (const std::string expression : {"A\nB", "A\rB", "\n"}) {
    SCOPED_TRACE(testing::PrintToString(expression));
    EXPECT_FALSE(quillet::ExpressionScan(expression)
                     .find("A\nB\rA\r\nB", 0, quillet::TextLetters::kAsStored));
  }
}

// The quick look before a file's lines are made: whatever breaks the bytes
// hold, it answers no only where the scan of the lines finds nothing.
TEST(ExpressionScan, AFileWithoutAnySpellingHoldsNoOccurrence) {
  const std::string utf8A = "\xc4\x85", windows1250A = "\xb9", stray = "\x9c";
  const struct {
    std::string expression;
    std::string bytes;  // as the file holds them
    bool mayOccur;
  } cases[] = {
      {"KOTA", "ala ma\r\nkota\r\n", true},
      {"KOTA", "ala ma\r\nkot\ra\n", false},  // a break between
      {"KOTA", "ala ma psa", false},
      // A lone CR ends a UTF-8 line before a Windows-1250 one.
      {utf8A, "x" + utf8A + "\r" + windows1250A + stray, true},
      {utf8A, "x\r" + windows1250A + stray, true},
      {utf8A, "xyz\r\n", false},
      {"", "\r\n", true},  // the scan decides where an empty one fails
      {"A\nB", "A\nB", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.expression) + " in " + testing::PrintToString(c.bytes));
    const quillet::ExpressionScan scan(c.expression);
    EXPECT_EQ(scan.mayOccurIn(c.bytes, quillet::TextLetters::kUpperCased), c.mayOccur);
    std::string lines = c.bytes;
    lines.resize(toolkit::unifyLineBreaks(lines.data(), lines.size()));
    if (!c.mayOccur) {
      EXPECT_FALSE(scan.find(lines, 0, quillet::TextLetters::kUpperCased));
    }
  }
}

/*
 * Drives a scan that looks for one expression in a line at a time and hands each hit's byte
 * position to a callback, whose answer decides whether the line goes on. scanAll runs a whole case
 * through a single scan object, so anything kept from one line would show up as a wrong hit in the
 * next. The other tests cover a callback that stops and the empty expression.
 */
#include "expression_scan.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "error.h"

using namespace std::string_literals;

namespace {

using Hit = std::pair<std::size_t, std::size_t>;  // line, position

struct ScanCase {
  std::string expression;
  std::vector<std::string> lines;
  std::vector<Hit> hits;
};

// Every hit answered with "continue".
std::vector<Hit> scanAll(const std::string& expression, const std::vector<std::string>& lines) {
  const quillet::ExpressionScan scan(expression);
  std::vector<Hit> hits;
  for (std::size_t j = 0; j < lines.size(); ++j) {
    scan.scanLine(lines[j], [&](std::size_t position) {
      hits.emplace_back(j, position);
      return quillet::AfterHit::kContinue;
    });
  }
  return hits;
}

}  // namespace

TEST(ExpressionScan, FindsEveryOccurrenceLeftToRightWithinLines) {
  // 4500 + 2 + 498 makes 5000 bytes, with the only hit starting at 4500.
  const std::string longLine = std::string(4500, 'X') + "QZ" + std::string(498, 'X');
  // The s suffix keeps NUL bytes inside a string: in X, NUL, A, B, NUL, A, B the hits start at 2
  // and 5.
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

TEST(ExpressionScan, StopEndsTheLine) {
  const quillet::ExpressionScan scan("A");
  std::vector<std::size_t> positions;
  const auto answer = scan.scanLine("AAA", [&](std::size_t position) {
    positions.push_back(position);
    return positions.size() == 2 ? quillet::AfterHit::kStop : quillet::AfterHit::kContinue;
  });
  // Stopping at the second of three hits must keep position 2 from the callback.
  EXPECT_EQ(answer, quillet::AfterHit::kStop);
  EXPECT_EQ(positions, (std::vector<std::size_t>{0, 1}));

  // Without a hit the callback is not asked, so its kStop cannot become the answer.
  EXPECT_EQ(scan.scanLine("XYZ", [](std::size_t) { return quillet::AfterHit::kStop; }),
            quillet::AfterHit::kContinue);
}

TEST(ExpressionScan, EmptyExpressionFailsAtTheFirstCharacter) {
  const quillet::ExpressionScan scan("");
  int hits = 0;
  const auto count = [&](std::size_t) {
    ++hits;
    return quillet::AfterHit::kContinue;
  };
  // An empty line has no character to fail at; a single one is enough to throw.
  EXPECT_EQ(scan.scanLine("", count), quillet::AfterHit::kContinue);
  EXPECT_THROW(scan.scanLine("X", count), toolkit::Error);
  EXPECT_EQ(hits, 0);
}

#include "toolkit/widgets/text_view/memo_lines.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace toolkit {
namespace {

std::vector<std::string> linesOf(const MemoLines& lines) {
  std::vector<std::string> result;
  for (std::size_t i = 0; i < lines.count(); ++i) result.emplace_back(lines.line(i));
  return result;
}

TEST(MemoLines, EveryKindOfBreakEndsOneLineAndWhatFollowsTheLastBreakIsALine) {
  struct Case {
    std::string bytes;
    std::vector<std::string> lines;
  };
  const std::vector<Case> cases = {
      {"", {""}},
      {"a", {"a"}},
      {"a\n", {"a", ""}},
      {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
      {"\n\r", {"", "", ""}},  // LF then CR: two breaks
      {"\r\n\r\n", {"", "", ""}},
      {"x\r\r\ny", {"x", "", "y"}},
      {std::string("n\0l\tz", 5), {std::string("n\0l\tz", 5)}},
  };
  MemoLines lines;
  for (const Case& c : cases) {
    lines.assign(c.bytes);
    EXPECT_EQ(linesOf(lines), c.lines) << "bytes: " << c.bytes;
  }
}

// Lines of every length, long ones among short and empty ones, read in every
// order: the index keeps one entry per group of lines, so any line must be
// found from wherever the last one was.
TEST(MemoLines, FindsEveryLineOfAMixedTextInAnyOrder) {
  std::mt19937 random(7);
  std::vector<std::string> expected;
  for (int i = 0; i < 3000; ++i) {
    const auto kind = random() % 10;
    std::size_t length = kind < 3 ? 0 : random() % 40;
    if (kind == 9) length = 20000 + random() % 80000;
    expected.emplace_back(length, static_cast<char>('a' + i % 26));
  }
  std::string bytes;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    bytes += expected[i];
    if (i + 1 == expected.size()) break;
    // A lone CR before an empty line and an LF would make one CR LF.
    const auto kind = random() % 3;
    bytes += kind == 0 ? "\n" : kind == 1 || expected[i + 1].empty() ? "\r\n" : "\r";
  }
  MemoLines lines;
  lines.assign(bytes);
  ASSERT_EQ(lines.count(), expected.size());
  std::size_t longest = 0;
  for (const auto& line : expected) longest = std::max(longest, line.size());
  EXPECT_EQ(lines.longestLine(), longest);
  for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(lines.line(i), expected[i]) << i;
  for (std::size_t i = expected.size(); i-- > 0;) ASSERT_EQ(lines.line(i), expected[i]) << i;
  for (int n = 0; n < 2000; ++n) {
    const std::size_t i = random() % expected.size();
    ASSERT_EQ(lines.line(i), expected[i]) << i;
  }
}

}  // namespace
}  // namespace toolkit

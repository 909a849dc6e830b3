#include "toolkit/core/line_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The lines the finder gives, split at each break it finds.
std::vector<std::string> linesFound(const std::string& text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  toolkit::LineBreakFinder breaks(begin, end);
  std::vector<std::string> lines;
  for (const char* from = begin;;) {
    const char* const lineBreak = breaks.next(from);
    lines.emplace_back(from, lineBreak);
    if (lineBreak == end) return lines;
    from = lineBreak + toolkit::lineBreakLength(lineBreak, end);
  }
}

std::string unified(std::string text) {
  text.resize(toolkit::unifyLineBreaks(text.data(), text.size()));
  return text;
}

TEST(LineBreaks, CrLfLoneCrAndLoneLfEachEndOneLine) {
  const struct {
    std::string text;
    std::string unified;
    std::vector<std::string> lines;
  } cases[] = {
      {"", "", {""}},
      {"abc", "abc", {"abc"}},
      {"a\r\nb", "a\nb", {"a", "b"}},
      {"a\rb\nc", "a\nb\nc", {"a", "b", "c"}},
      {"a\n\rb", "a\n\nb", {"a", "", "b"}},
      {"a\r\r\nb\r", "a\n\nb\n", {"a", "", "b", ""}},
      {"\r\n\r\n", "\n\n", {"", "", ""}},
      {std::string("x\0\ry", 4), std::string("x\0\ny", 4), {std::string("x\0", 2), "y"}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unified(c.text), c.unified) << testing::PrintToString(c.text);
    EXPECT_EQ(linesFound(c.text), c.lines) << testing::PrintToString(c.text);
  }
}

TEST(LineBreaks, TheBreakBeforeALineIsMeasuredBackwards) {
  const std::string text = "a\r\nb\nc\rd";
  EXPECT_EQ(toolkit::lineBreakLengthBefore(text, 3), 2u);
  EXPECT_EQ(toolkit::lineBreakLengthBefore(text, 5), 1u);
  EXPECT_EQ(toolkit::lineBreakLengthBefore(text, 7), 1u);
}

}  // namespace

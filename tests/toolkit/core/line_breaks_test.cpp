/*
 * Checks that CR LF, a lone CR and a lone LF each end one line, whether breaks are searched
 * forwards, rewritten as LF in place or measured backwards. The search and the rewriting run on
 * the same short cases, and longer texts compare the rewriting with a simple loop.
 */
#include "toolkit/core/line_breaks.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// The lines the finder gives, split at each break it finds.
std::vector<std::string> linesFound(const std::string& text) {
  const char* const begin = text.data();
  const char* const end = begin + text.size();
  toolkit::LineBreakFinder breaks(begin, end);
  std::vector<std::string> lines;
  // The loop does not stop at from == end: a text that ends in a break has an empty last line, so
  // "b\r" gives "b" and "".
  for (const char* from = begin;;) {
    const char* const lineBreak = breaks.next(from);
    lines.emplace_back(from, lineBreak);
    // The finder returns end when no break is left, and there is no break there to measure.
    if (lineBreak == end) return lines;
    from = lineBreak + toolkit::lineBreakLength(lineBreak, end);
  }
}

// Works on its own copy: the bytes are rewritten in place and the returned length, which may be
// shorter, cuts off the rest.
std::string unified(std::string text) {
  text.resize(toolkit::unifyLineBreaks(text.data(), text.size()));
  return text;
}

// LF followed by CR is no pair, so "a\n\rb" has an empty line in the middle. In "\r\r\n" the first
// CR stands alone and the other two bytes are one break.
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

// Texts long enough to be made over in blocks, with breaks of every kind at
// every place of a block and across two, against the rule byte by byte.
TEST(LineBreaks, LongTextsAreUnifiedAsByteByByte) {
  const auto byteByByte = [](const std::string& text) {
    std::string lines;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != '\r') {
        lines += text[i];
      } else if (i + 1 == text.size() || text[i + 1] != '\n') {
        lines += '\n';
      }
    }
    return lines;
  };
  // The fixed seed gives the same texts on every run, so a failure can be repeated.
  std::mt19937 random(7);
  // The length is given because the zero byte would otherwise end the string.
  const std::string bytes("ab\r\n\0", 5);
  // After 15 letters the CR is byte 15 and the LF byte 16, so the pair lies across a multiple of
  // 16.
  std::vector<std::string> texts = {std::string(15, 'x') + "\r\n" + std::string(20, 'y'),
                                    std::string(16, 'x') + "\r" + std::string(20, 'y'),
                                    std::string(40, 'x') + "\r", std::string(33, '\r'),
                                    std::string(10, '\n') + std::string(30, '\r')};
  for (int i = 0; i < 3000; ++i) {
    std::string text(std::uniform_int_distribution<std::size_t>(17, 80)(random), ' ');
    for (char& byte : text) byte = bytes[std::uniform_int_distribution<std::size_t>(0, 4)(random)];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    ASSERT_EQ(unified(text), byteByByte(text)) << testing::PrintToString(text);
  }
}

// The offset is that of a line's first byte. Before 3 stand CR and LF, which count as 2; before 5
// a lone LF and before 7 a lone CR.
TEST(LineBreaks, TheBreakBeforeALineIsMeasuredBackwards) {
  const std::string text = "a\r\nb\nc\rd";
  EXPECT_EQ(toolkit::lineBreakLengthBefore(text, 3), 2u);
  EXPECT_EQ(toolkit::lineBreakLengthBefore(text, 5), 1u);
  EXPECT_EQ(toolkit::lineBreakLengthBefore(text, 7), 1u);
}

}  // namespace

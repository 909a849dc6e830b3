/*
 * Checks the byte counter against std::count for lengths 0 to 69 and on long runs, and the
 * backward search against places worked out by hand.
 */
#include "quillet/core/byte_count.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

TEST(ByteCount, CountsEveryOccurrenceWhateverTheLength) {
  std::string text;
  for (std::size_t size = 0; size < 70; ++size) {
    SCOPED_TRACE(size);
    EXPECT_EQ(quillet::countByte(text, '\n'),
              static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')));
    // Line feeds come at sizes divisible by 3 or 7. The filler, 0x8A, differs from a line feed in
    // the top bit alone, so a comparison that ignored that bit would count too many.
    text += size % 3 == 0 || size % 7 == 0 ? '\n' : static_cast<char>('\n' + 0x80);
  }
  EXPECT_EQ(quillet::countByte(std::string(64, '\n'), '\n'), 64u);
  EXPECT_EQ(quillet::countByte(std::string(64, '\n'), 'x'), 0u);
  EXPECT_EQ(quillet::countByte(std::string(33, '\xff'), '\xff'), 33u);
  // Long enough for a byte's tally to pass what one byte-sized lane holds.
  EXPECT_EQ(quillet::countByte(std::string(100000, '\n'), '\n'), 100000u);
}

TEST(ByteCount, FindsTheLastOccurrenceBeforeAPlace) {
  constexpr std::size_t kNone = std::string::npos;
  const std::string text = "\nab\ncd";
  struct Case {
    std::size_t end;
    std::size_t found;
  };
  // The end is exclusive: 3 skips the line feed at index 3 and finds the one at 0, while 4 finds
  // 3. An end of 99, past the 6 bytes, searches the whole text.
  for (const Case c :
       {Case{0, kNone}, Case{1, 0}, Case{3, 0}, Case{4, 3}, Case{6, 3}, Case{99, 3}}) {
    EXPECT_EQ(quillet::lastByteBefore(text, c.end, '\n'), c.found) << c.end;
  }
  EXPECT_EQ(quillet::lastByteBefore("abc", 3, '\n'), kNone);
  EXPECT_EQ(quillet::lastByteBefore("", 0, '\n'), kNone);
}

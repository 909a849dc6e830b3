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
    text += size % 3 == 0 || size % 7 == 0 ? '\n' : static_cast<char>('\n' + 0x80);
  }
  EXPECT_EQ(quillet::countByte(std::string(64, '\n'), '\n'), 64u);
  EXPECT_EQ(quillet::countByte(std::string(64, '\n'), 'x'), 0u);
  EXPECT_EQ(quillet::countByte(std::string(33, '\xff'), '\xff'), 33u);
  // Long enough for a byte's tally to pass what one byte-sized lane holds.
  EXPECT_EQ(quillet::countByte(std::string(100000, '\n'), '\n'), 100000u);
}

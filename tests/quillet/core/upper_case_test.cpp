/*
 * Checks that upper-casing changes the bytes a to z and no others, first byte by byte and then
 * within a text.
 */
#include "quillet/core/upper_case.h"

#include <gtest/gtest.h>

#include <string>

TEST(UpperCase, OnlyTheAsciiLettersChange) {
  for (int value = 0; value < 256; ++value) {
    const char byte = static_cast<char>(value);
    const char expected = value >= 'a' && value <= 'z' ? static_cast<char>(value - 32) : byte;
    EXPECT_EQ(quillet::upperCased(byte), expected) << "byte " << value;
  }
}

TEST(UpperCase, LeavesUtf8SequencesAndNulAlone) {
  // The length is given because the text holds a NUL, at which a plain literal would end.
  const std::string text("za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xb1\0q", 14);
  EXPECT_EQ(quillet::upperCased(text),
            std::string("ZA\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 \xb1\0Q", 14));
}

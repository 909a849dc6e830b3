#include "quillet/core/substring_search.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "quillet/core/upper_case.h"

using namespace std::string_literals;
using quillet::TextLetters;

namespace {

constexpr std::size_t kNone = std::string::npos;

// Every position compared byte by byte.
std::size_t everyPosition(std::string_view text, std::string_view needle, std::size_t from,
                          TextLetters letters) {
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    std::string piece(text.substr(at, needle.size()));
    if (letters == TextLetters::kUpperCased) quillet::upperCaseInPlace(piece);
    if (piece == needle) return at;
  }
  return kNone;
}

}  // namespace

TEST(SubstringSearch, Cases) {
  const std::string sixteen = "0123456789abcdef";
  const struct {
    std::string text;
    std::string needle;
    std::size_t from;
    TextLetters letters;
    std::size_t found;
  } cases[] = {
      {"xkota", "KOTA", 0, TextLetters::kUpperCased, 1},
      {"xkota", "KOTA", 0, TextLetters::kAsStored, kNone},
      {"xKOTA", "KOTA", 0, TextLetters::kAsStored, 1},
      {"xKoTa", "KOTA", 2, TextLetters::kUpperCased, kNone},
      // Only a to z fold: the bytes beside them in the table do not.
      {"`{@[", "@[", 0, TextLetters::kUpperCased, 2},
      {"\xe1\xc1", "A", 0, TextLetters::kUpperCased, kNone},
      // Across and at the edges of sixteen-byte blocks.
      {sixteen + sixteen + "NEEDLE", "needle", 0, TextLetters::kAsStored, kNone},
      {sixteen + sixteen + "NEEDLE", "NEEDLE", 0, TextLetters::kUpperCased, 32},
      {sixteen.substr(0, 13) + "abcdef" + sixteen, "ABCDEF", 0, TextLetters::kUpperCased, 13},
      {sixteen + "z", "Z", 0, TextLetters::kUpperCased, 16},
      {sixteen, "F", 0, TextLetters::kUpperCased, 15},
      {"a\0b\0c"s, "B\0C"s, 0, TextLetters::kUpperCased, 2},
      // Needle longer than what is left, empty needle, start past the end.
      {"abc", "ABCD", 0, TextLetters::kUpperCased, kNone},
      {"abcd", "CD", 3, TextLetters::kUpperCased, kNone},
      {"abc", "", 1, TextLetters::kAsStored, 1},
      {"abc", "", 3, TextLetters::kAsStored, 3},
      {"abc", "A", 4, TextLetters::kUpperCased, kNone},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.needle) + " in " + testing::PrintToString(c.text));
    EXPECT_EQ(quillet::findSubstring(c.text, c.needle, c.from, c.letters), c.found);
  }
}

// Texts from a few bytes (letters in both cases, their neighbours in the
// character table, a line break, bytes above 0x7F), so that candidates are
// many and every length and offset around the block size is met.
TEST(SubstringSearch, AgreesWithComparingEveryPosition) {
  const std::string alphabet = "aAbB@`[{\n\xe1\xc1";
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
  const auto randomText = [&](std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[pick(random)];
    return text;
  };
  for (std::size_t size = 0; size < 70; ++size) {
    const std::string text = randomText(size);
    for (std::size_t needleSize = 1; needleSize < 6; ++needleSize) {
      for (int round = 0; round < 4; ++round) {
        std::string needle = randomText(needleSize);
        for (const TextLetters letters : {TextLetters::kAsStored, TextLetters::kUpperCased}) {
          if (letters == TextLetters::kUpperCased) quillet::upperCaseInPlace(needle);
          for (std::size_t from = 0; from <= size + 1; from += 3) {
            ASSERT_EQ(quillet::findSubstring(text, needle, from, letters),
                      everyPosition(text, needle, from, letters))
                << testing::PrintToString(needle) << " in " << testing::PrintToString(text)
                << " from " << from;
          }
        }
      }
    }
  }
}

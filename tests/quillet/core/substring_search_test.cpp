#include "quillet/core/substring_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "quillet/core/byte_frequency.h"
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
  std::vector<std::size_t> sizes;
  for (std::size_t size = 0; size < 70; ++size) sizes.push_back(size);
  for (const std::size_t size : {200, 333, 1000}) sizes.push_back(size);
  const auto randomText = [&](std::size_t size) {
    std::string text;
    for (std::size_t i = 0; i < size; ++i) text += alphabet[pick(random)];
    return text;
  };
  for (const std::size_t size : sizes) {
    const std::string text = randomText(size);
    for (std::size_t needleSize = 1; needleSize < 6; ++needleSize) {
      for (int round = 0; round < 4; ++round) {
        std::string needle = randomText(needleSize);
        for (const TextLetters letters : {TextLetters::kAsStored, TextLetters::kUpperCased}) {
          if (letters == TextLetters::kUpperCased) quillet::upperCaseInPlace(needle);
          for (std::size_t from = 0; from <= size + 1; from += 3) {
            const std::size_t expected = everyPosition(text, needle, from, letters);
            quillet::PassedBreaks passed;
            ASSERT_EQ(quillet::findSubstring(text, needle, from, letters, &passed), expected)
                << testing::PrintToString(needle) << " in " << testing::PrintToString(text)
                << " from " << from;
            if (expected == kNone) continue;
            // The line breaks passed on the way are counted as it searches.
            const std::string_view passedOver =
                std::string_view(text).substr(from, expected - from);
            ASSERT_EQ(passed.count, static_cast<std::size_t>(
                                        std::count(passedOver.begin(), passedOver.end(), '\n')));
            const std::size_t lastBreak = passedOver.rfind('\n');
            ASSERT_EQ(passed.last, lastBreak == kNone ? kNone : from + lastBreak);
          }
        }
      }
    }
  }
}

// The probes go to the needle's bytes that are rarest in Polish and English
// text: not to the lead byte that UTF-8 Polish letters share, nor to a
// frequent letter, and a to z count with their capitals when folded.
TEST(SubstringSearch, ProbesTheRarestBytes) {
  const struct {
    std::string needle;
    TextLetters letters;
    std::size_t first;
    std::size_t second;
  } cases[] = {
      {"\xc5\xbc", TextLetters::kAsStored, 1, 0},                      // ż: 0xBC, then 0xC5
      {"\xc5\xbc\xc3\xb3\xc5\x82TY", TextLetters::kUpperCased, 1, 2},  // żółty: ż's and ó's
      {"ALA Q", TextLetters::kUpperCased, 4, 1},
      {"KA", TextLetters::kUpperCased, 0, 1},
      {"kA", TextLetters::kAsStored, 1, 0},  // a capital alone is rare
      {"E", TextLetters::kUpperCased, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.needle));
    const quillet::RarestPlaces places = quillet::rarestPlaces(c.needle, c.letters);
    EXPECT_EQ(places.first, c.first);
    EXPECT_EQ(places.second, c.second);
  }
}

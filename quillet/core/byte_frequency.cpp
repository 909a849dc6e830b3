#include "quillet/core/byte_frequency.h"

#include <array>

namespace quillet {
namespace {

// A letter's share of the letters of running text, per 10,000: in English
// and in Polish. Polish letters with diacritics are spelt by their UTF-8
// bytes and by their Windows-1250 byte.
struct AsciiLetter {
  char letter;
  unsigned english;
  unsigned polish;
};
struct PolishLetter {
  const char* utf8;
  unsigned char windows1250;
  unsigned polish;
};

constexpr AsciiLetter kAsciiLetters[] = {
    {'a', 817, 891}, {'b', 149, 147}, {'c', 278, 396}, {'d', 425, 325}, {'e', 1270, 766},
    {'f', 223, 30},  {'g', 202, 142}, {'h', 609, 108}, {'i', 697, 821}, {'j', 15, 228},
    {'k', 77, 351},  {'l', 403, 210}, {'m', 241, 280}, {'n', 675, 552}, {'o', 751, 775},
    {'p', 193, 313}, {'q', 10, 1},    {'r', 599, 469}, {'s', 633, 432}, {'t', 906, 398},
    {'u', 276, 250}, {'v', 98, 4},    {'w', 236, 465}, {'x', 15, 2},    {'y', 197, 376},
    {'z', 7, 564},
};

constexpr PolishLetter kPolishLetters[] = {
    {"\xc4\x85", 0xb9, 99},   // ą
    {"\xc4\x87", 0xe6, 40},   // ć
    {"\xc4\x99", 0xea, 111},  // ę
    {"\xc5\x82", 0xb3, 182},  // ł
    {"\xc5\x84", 0xf1, 20},   // ń
    {"\xc3\xb3", 0xf3, 85},   // ó
    {"\xc5\x9b", 0x9c, 66},   // ś
    {"\xc5\xba", 0x9f, 6},    // ź
    {"\xc5\xbc", 0xbf, 83},   // ż
    // Capitals, a few per hundred small letters.
    {"\xc5\x81", 0xa3, 6},  // Ł
    {"\xc5\x9a", 0x8c, 4},  // Ś
    {"\xc5\xbb", 0xaf, 4},  // Ż
    {"\xc3\x93", 0xd3, 1},  // Ó
    {"\xc4\x84", 0xa5, 1},  // Ą
    {"\xc4\x86", 0xc6, 1},  // Ć
    {"\xc4\x98", 0xca, 1},  // Ę
    {"\xc5\x83", 0xd1, 1},  // Ń
    {"\xc5\xb9", 0x8f, 1},  // Ź
};

// The table: English, Polish in UTF-8 and Polish in Windows-1250 a third of
// the text each; letters are four fifths of its bytes, capitals one in
// thirty of a to z.
constexpr std::array<unsigned, 256> kTable = [] {
  std::array<unsigned, 256> table{};
  table.fill(1);  // control bytes and unused letters
  for (unsigned byte = 0x21; byte < 0x7f; ++byte) table[byte] = 20;
  table[' '] = 16'000;
  table['\n'] = 2'000;
  table['\r'] = 700;
  table['\t'] = 100;
  for (const char punctuation : {'.', ','}) table[static_cast<unsigned char>(punctuation)] = 1'000;
  for (const char punctuation : {'-', '"', '\'', '(', ')', ':', ';', '?', '!'}) {
    table[static_cast<unsigned char>(punctuation)] = 150;
  }
  for (char digit = '0'; digit <= '9'; ++digit) table[static_cast<unsigned char>(digit)] = 150;
  // Shares per 10,000 letters to weights per 100,000 bytes: times 10 for the
  // scale, times 4/5 for the letters' part, a third for each kind of text.
  const auto weight = [](unsigned share) { return share * 10 * 4 / 5 / 3; };
  for (const AsciiLetter& letter : kAsciiLetters) {
    const unsigned small = weight(letter.english) + 2 * weight(letter.polish);
    table[static_cast<unsigned char>(letter.letter)] += small;
    table[static_cast<unsigned char>(letter.letter - 'a' + 'A')] += small / 30;
  }
  for (const PolishLetter& letter : kPolishLetters) {
    for (const char* byte = letter.utf8; *byte != 0; ++byte) {
      table[static_cast<unsigned char>(*byte)] += weight(letter.polish);
    }
    table[letter.windows1250] += weight(letter.polish);
  }
  return table;
}();

}  // namespace

unsigned byteFrequency(unsigned char byte, TextLetters letters) {
  if (letters == TextLetters::kUpperCased && byte >= 'A' && byte <= 'Z') {
    return kTable[byte] + kTable[byte | 0x20u];
  }
  return kTable[byte];
}

RarestPlaces rarestPlaces(std::string_view needle, TextLetters letters) {
  const auto frequencyAt = [&](std::size_t place) {
    return byteFrequency(static_cast<unsigned char>(needle[place]), letters);
  };
  RarestPlaces places{0, 0};
  for (std::size_t place = 1; place < needle.size(); ++place) {
    if (frequencyAt(place) < frequencyAt(places.first)) places.first = place;
  }
  places.second = places.first == 0 && needle.size() > 1 ? 1 : 0;
  for (std::size_t place = 0; place < needle.size(); ++place) {
    if (place != places.first && frequencyAt(place) < frequencyAt(places.second)) {
      places.second = place;
    }
  }
  return places;
}

}  // namespace quillet

#pragma once

#include <string>
#include <string_view>

namespace quillet {

// Only the 26 letters a to z become capitals; every other byte, letters with
// diacritics and the bytes of UTF-8 sequences included, stays as it is.
inline char upperCased(char byte) {
  return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - ('a' - 'A')) : byte;
}

std::string upperCased(std::string_view text);

void upperCaseInPlace(std::string& text);

}  // namespace quillet

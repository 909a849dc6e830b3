#pragma once

#include <cstddef>
#include <string_view>

namespace quillet {

// How a search reads the letters of a text: as they are stored, or as if
// every a to z were already its capital (the view upper-cases its text only
// when it is shown or saved, and its searches read it the same way before).
enum class TextLetters { kAsStored, kUpperCased };

// The position of the first occurrence of needle in text at or after from;
// npos when there is none. With TextLetters::kUpperCased each a to z of the
// text compares as its capital, so a needle meant to match them holds
// capitals; every other byte compares exactly. An empty needle is found at
// from (npos when from is past the end).
std::size_t findSubstring(std::string_view text, std::string_view needle, std::size_t from,
                          TextLetters letters);

}  // namespace quillet

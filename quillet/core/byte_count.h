#pragma once

#include <cstddef>
#include <string_view>

namespace quillet {

// How often the byte occurs in the text: the line breaks between two
// places, when a search maps its hits to their lines.
std::size_t countByte(std::string_view text, char byte);

// Where the byte last occurs in the text before `end`, or npos: the start of
// the line that holds a hit.
std::size_t lastByteBefore(std::string_view text, std::size_t end, char byte);

}  // namespace quillet

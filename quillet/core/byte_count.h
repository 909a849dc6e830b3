#pragma once

#include <cstddef>
#include <string_view>

namespace quillet {

// How often the byte occurs in the text: the line breaks between two
// places, when a search maps its hits to their lines.
std::size_t countByte(std::string_view text, char byte);

}  // namespace quillet

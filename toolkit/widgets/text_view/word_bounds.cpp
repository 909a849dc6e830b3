/*
 * Finds word edges by scanning a line's raw bytes, then moves each result to a character boundary,
 * since a byte scan may stop inside a character.
 */
#include "toolkit/widgets/text_view/word_bounds.h"

#include <string_view>

namespace toolkit {
namespace {

bool isWordByte(char byte) {
  // Where char is signed, bytes of 0x80 and above are negative and would fail the comparison
  // below.
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x80 || (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') ||
         (value >= 'a' && value <= 'z') || value == '_';
}

}  // namespace

// In "ab  cd" from 0, the first loop stops at 2 and the second at 4.
std::size_t nextWordStart(const LineDecoding& line, std::size_t from) {
  const std::string_view bytes = line.bytes();
  std::size_t at = from;
  while (at < bytes.size() && isWordByte(bytes[at])) ++at;
  while (at < bytes.size() && !isWordByte(bytes[at])) ++at;
  return line.ceilBoundary(at);
}

std::size_t previousWordStart(const LineDecoding& line, std::size_t from) {
  const std::string_view bytes = line.bytes();
  std::size_t at = from;
  while (at > 0 && !isWordByte(bytes[at - 1])) --at;
  while (at > 0 && isWordByte(bytes[at - 1])) --at;
  return line.floorBoundary(at);
}

WordSpan wordAround(const LineDecoding& line, std::size_t at) {
  const std::string_view bytes = line.bytes();
  std::size_t first = at;
  std::size_t end = at;
  if (end < bytes.size() && isWordByte(bytes[end])) {
    while (first > 0 && isWordByte(bytes[first - 1])) --first;
    while (end < bytes.size() && isWordByte(bytes[end])) ++end;
  } else if (end < bytes.size()) {
    // Off a word, one whole character is taken; at the line's end neither branch runs and the span
    // stays empty.
    end = line.nextBoundary(end);
  }
  return WordSpan{line.floorBoundary(first), line.ceilBoundary(end)};
}

}  // namespace toolkit

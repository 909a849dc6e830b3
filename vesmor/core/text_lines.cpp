#include "vesmor/core/text_lines.h"

#include <algorithm>
#include <cstring>

#include "toolkit/core/line_breaks.h"

namespace vesmor {

std::size_t makeCanonicalInPlace(char* text, std::size_t size) {
  if (std::memchr(text, '\0', size)) return size;  // no text: compared byte for byte
  // Most files hold no CR at all: then only a missing last break is added.
  std::size_t length = toolkit::unifyLineBreaks(text, size);
  if (length != 0 && text[length - 1] != '\n') text[length++] = '\n';
  return length;
}

std::string canonicalText(std::string_view bytes) {
  std::string text(bytes.size() + 1, '\0');
  bytes.copy(text.data(), bytes.size());
  text.resize(makeCanonicalInPlace(text.data(), bytes.size()));
  return text;
}

}  // namespace vesmor

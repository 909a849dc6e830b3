#include "vesmor/core/text_lines.h"

#include <algorithm>
#include <cstring>

namespace vesmor {

std::size_t makeCanonicalInPlace(char* text, std::size_t size) {
  if (std::memchr(text, '\0', size)) return size;  // no text: compared byte for byte
  // Most files hold no CR at all: then only a missing last break is added.
  const char* end = text + size;
  char* in = static_cast<char*>(std::memchr(text, '\r', size));
  char* out = in;
  while (in) {
    *out++ = '\n';
    ++in;
    if (in != end && *in == '\n') ++in;
    char* nextCr = static_cast<char*>(std::memchr(in, '\r', static_cast<std::size_t>(end - in)));
    const char* runEnd = nextCr ? nextCr : end;
    std::memmove(out, in, static_cast<std::size_t>(runEnd - in));
    out += runEnd - in;
    in = nextCr;
  }
  std::size_t length = out ? static_cast<std::size_t>(out - text) : size;
  if (length != 0 && text[length - 1] != '\n') text[length++] = '\n';
  return length;
}

std::string canonicalText(std::string_view bytes) {
  std::string text(bytes.size() + 1, '\0');
  bytes.copy(text.data(), bytes.size());
  text.resize(makeCanonicalInPlace(text.data(), bytes.size()));
  return text;
}

std::vector<std::string> textLines(std::string_view bytes) {
  const std::string text = canonicalText(bytes);
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < text.size();) {
    // Only other content than text may lack a last break.
    const std::size_t lineEnd = std::min(text.find('\n', start), text.size());
    lines.emplace_back(text, start, lineEnd - start);
    start = lineEnd + 1;
  }
  return lines;
}

bool sameText(std::string_view a, std::string_view b) {
  return canonicalText(a) == canonicalText(b);
}

}  // namespace vesmor

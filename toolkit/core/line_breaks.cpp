#include "toolkit/core/line_breaks.h"

namespace toolkit {

std::size_t unifyLineBreaks(char* text, std::size_t size) {
  const char* const end = text + size;
  // Only CR needs work: whole stretches between them are moved at once.
  char* from = static_cast<char*>(std::memchr(text, '\r', size));
  if (!from) return size;
  char* out = from;
  while (from) {
    // Read before writing: the break may be overwritten in place.
    const std::size_t breakLength = lineBreakLength(from, end);
    *out++ = '\n';
    from += breakLength;
    char* const nextCr =
        static_cast<char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
    const char* const stretchEnd = nextCr ? nextCr : end;
    const auto length = static_cast<std::size_t>(stretchEnd - from);
    if (out != from) std::memmove(out, from, length);
    out += length;
    from = nextCr;
  }
  return static_cast<std::size_t>(out - text);
}

}  // namespace toolkit

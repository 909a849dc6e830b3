#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace toolkit {

// Where lines end, in every view and every comparison of a text: CR LF, a
// lone CR and a lone LF each end one line (LF followed by CR ends two).

inline bool isLineBreakByte(char byte) { return byte == '\r' || byte == '\n'; }

// The length of the break that starts at `at` (a CR or an LF before `end`):
// 2 for CR LF, else 1.
inline std::size_t lineBreakLength(const char* at, const char* end) {
  return *at == '\r' && at + 1 < end && at[1] == '\n' ? 2 : 1;
}

// The length of the break that ends right before `lineStart`, the start of a
// line other than the first.
inline std::size_t lineBreakLengthBefore(std::string_view text, std::size_t lineStart) {
  return lineStart >= 2 && text[lineStart - 1] == '\n' && text[lineStart - 2] == '\r' ? 2 : 1;
}

// Finds a text's line breaks in order. Most texts hold one kind of break, so
// one of its two searches ends at once and each is repeated only when its
// find has been passed.
class LineBreakFinder {
 public:
  LineBreakFinder(const char* begin, const char* end)
      : end_(end), nextCr_(find(begin, '\r')), nextLf_(find(begin, '\n')) {}

  // The first break at or after `from`, or the end when there is none. Each
  // call's `from` lies at or after the previous one's.
  const char* next(const char* from) {
    if (nextCr_ < from) nextCr_ = find(from, '\r');
    if (nextLf_ < from) nextLf_ = find(from, '\n');
    return nextCr_ < nextLf_ ? nextCr_ : nextLf_;
  }

 private:
  const char* find(const char* from, char byte) const {
    const void* found = std::memchr(from, byte, static_cast<std::size_t>(end_ - from));
    return found ? static_cast<const char*>(found) : end_;
  }

  const char* end_;
  const char* nextCr_;
  const char* nextLf_;
};

// Rewrites each line break of the first `size` bytes at `text` as one LF, in
// place, and returns the new size. A text without CR is left untouched.
std::size_t unifyLineBreaks(char* text, std::size_t size);

}  // namespace toolkit

#pragma once

#include <cstddef>

#include "toolkit/widgets/text_view/line_decoding.h"

namespace toolkit {

// Where words begin and end in one line, for Ctrl+arrows and double-clicks.
// A word is a run of ASCII letters, digits, '_' and bytes of 0x80 and above,
// so that the letters of either code page belong to words whatever the
// line's decoding. Every offset handed back is a boundary of `line`.

// Past the word at `from` and the blanks after it: where Ctrl+Right goes.
// `from` must be below the line's size.
std::size_t nextWordStart(const LineDecoding& line, std::size_t from);
// Back over the blanks before `from` and the word before them: where
// Ctrl+Left goes. `from` must be above 0.
std::size_t previousWordStart(const LineDecoding& line, std::size_t from);

struct WordSpan {
  std::size_t first = 0;
  std::size_t end = 0;
};
// What a double-click at `at` selects: the word there, or else the one
// character there (nothing at the line's end).
WordSpan wordAround(const LineDecoding& line, std::size_t at);

}  // namespace toolkit

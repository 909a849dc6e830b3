#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesmor {

// The text view's line model as duplicates are compared: a file's text is its
// own lines (never display lines, and never cut short). CR LF, a lone CR and a
// lone LF each end one line; a last empty line is not counted, so an empty
// text has no lines and "\n" has one empty line. Every other byte, NUL
// included, is part of a line.

// The lines of a text, without their breaks.
std::vector<std::string> textLines(std::string_view bytes);

// A text in canonical form: each of its lines followed by "\n". Two texts have
// the same lines exactly when their canonical forms are equal, so comparing
// (or hashing) canonical forms compares lines.
std::string canonicalText(std::string_view bytes);

// Turns the first `size` bytes at `text` into canonical form in place and
// returns the new size. The form is at most one byte longer than the bytes, so
// text[size] must be writable.
std::size_t makeCanonicalInPlace(char* text, std::size_t size);

// Whether two texts have the same lines.
bool sameText(std::string_view a, std::string_view b);

}  // namespace vesmor

#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vesmor {

// The text view's line model as duplicates are compared: a file's text is its
// own lines (never display lines, and never cut short). CR LF, a lone CR and a
// lone LF each end one line; a last empty line is not counted, so an empty
// text has no lines and "\n" has one empty line. Every other byte is part of
// a line.
//
// A file holding a NUL byte is no text (a picture, an archive, UTF-16): it
// equals another file only when their bytes are identical, so its line breaks
// are left as they are.

// A file's content in canonical form: a text is each of its lines followed by
// "\n", other content its bytes as they are. Two files are the same exactly
// when their canonical forms are equal (texts never hold a NUL, so a text
// never equals other content), so comparing (or hashing) canonical forms
// compares files.
std::string canonicalText(std::string_view bytes);

// Turns the first `size` bytes at `text` into canonical form in place and
// returns the new size. The form is at most one byte longer than the bytes, so
// text[size] must be writable.
std::size_t makeCanonicalInPlace(char* text, std::size_t size);

}  // namespace vesmor

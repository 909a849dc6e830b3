#pragma once

#include <QString>
#include <cstddef>
#include <string_view>

namespace toolkit {

// What a text view has done to show its text so far; read by tests to see
// that the work follows what is on screen, not the size of the text.
struct MemoWork {
  std::size_t decodedBytes = 0;       // line bytes turned into display text
  std::size_t layouts = 0;            // text layouts made
  std::size_t laidOutCharacters = 0;  // characters given to them
  std::size_t paintedRows = 0;        // rows (display lines) painted
};

// A stretch [first, end) of one line's bytes with its display text, and the
// way between byte offsets and positions in that text.
struct DecodedStretch {
  std::size_t first = 0;
  std::size_t end = 0;
  QString text;

  // The position in `text` of the character that starts at `byte` (or of the
  // end, for `end`). `byte` must start a character.
  int charIndex(std::size_t byte) const;
  // The byte at which the character at `index` (0 <= index <= text.size())
  // starts; the middle of a surrogate pair counts as its start.
  std::size_t byteOffset(int index) const;

  std::string_view line;  // the whole line's bytes
  bool utf8 = false;
};

// How one line is shown: in the whole line's code page (codePageOf()), as
// displayText() shows it, but a stretch at a time, so that showing part of an
// enormous line decodes only that part. Byte offsets that start characters ("boundaries") are where
// carets and selections may stand.
class LineDecoding {
 public:
  LineDecoding(std::string_view line, MemoWork& work);

  std::string_view bytes() const { return line_; }
  std::size_t size() const { return line_.size(); }
  bool utf8() const { return utf8_; }

  // The boundary at or before `byte`, and at or after it.
  std::size_t floorBoundary(std::size_t byte) const;
  std::size_t ceilBoundary(std::size_t byte) const;
  // The boundary after the character at `byte` (byte < size()), and the one
  // before `byte` (byte > 0).
  std::size_t nextBoundary(std::size_t byte) const;
  std::size_t previousBoundary(std::size_t byte) const;

  // The display text of bytes [first, end), both boundaries.
  DecodedStretch decode(std::size_t first, std::size_t end) const;

 private:
  bool isBoundary(std::size_t byte) const;
  // The display text of bytes of the line that start at `first`.
  QString decodeBytes(std::string_view bytes) const;

  std::string_view line_;
  MemoWork& work_;
  bool utf8_ = false;
  // The whole line's display text, kept for lines up to kWholeLineLimit.
  QString whole_;
  bool haveWhole_ = false;
};

}  // namespace toolkit

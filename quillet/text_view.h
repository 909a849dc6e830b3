#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillet {

// The text of the view Memo1 as Quillet's searches use it: one file's bytes
// as a sequence of lines. A character is one byte; nothing is decoded, and
// every byte is kept (NUL included), however long its line.
class TextView {
 public:
  // Reads the whole file (named relative to the current directory or by an
  // absolute path) and replaces the text with its bytes. Throws
  // toolkit::Error when the file cannot be opened or read, or when the text
  // is too large for a view; the view is then unchanged.
  void load(const std::string& path);

  // Replaces the text with these bytes. Every CR LF, lone CR and lone LF
  // becomes one line break (LF followed by CR counts as two).
  void setText(std::string bytes);

  // The number of lines, not counting a last line that is empty.
  std::size_t count() const;

  // Line i without its break; the empty text for every i not below count().
  // Valid until the next change of the view.
  std::string_view get(std::size_t i) const;

  // Replaces the whole text of line i, keeping its break. Nothing changes
  // for an i not below count().
  void put(std::size_t i, std::string_view line);

  // Upper-cases every line in place (the same as putting each line back
  // upper-cased, without the copies).
  void upperCase();

  void clear();

  // The lines joined by CR LF, with a CR LF after the last line only when the
  // text ends with a line break: what a saved copy holds.
  std::string withCrLfBreaks() const;

  // The lines joined by LF, for showing the text.
  std::string_view text() const { return text_; }

  // Changes with every change of the text, so that a window can refresh its
  // picture of the view only when needed.
  std::uint64_t revision() const { return revision_; }

 private:
  std::size_t lineEnd(std::size_t i) const;

  // Line breaks are stored as one LF each.
  std::string text_;
  // Where each stretch between breaks begins; the last stretch is the empty
  // line after a final break or the unterminated last line.
  std::vector<std::size_t> lineStarts_{0};
  std::uint64_t revision_ = 0;
};

}  // namespace quillet

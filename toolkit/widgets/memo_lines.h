#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// A text view's bytes and its lines. CR LF, a lone CR and a lone LF each end
// a line (LF followed by CR ends two); what follows the last break is one more
// line, so an empty text is one empty line and a text that ends in a break
// has an empty last line, as the view shows them. The bytes are kept as they
// came, and may be shared with whoever handed them over, who must not change
// them while they are shown.
//
// The index holds one entry per group of lines rather than one per line: a
// group ends after 16 lines, or at the first line that starts 64 KiB or more
// past the group's start. Finding a line then reads less than 64 KiB, and the
// index of a file of empty lines stays at a byte per line.
class MemoLines {
 public:
  MemoLines() { clear(); }

  // Takes the bytes and indexes their lines.
  void assign(std::string bytes);
  void assign(std::shared_ptr<const std::string> bytes);
  void clear();

  std::size_t count() const { return count_; }
  // Line i (0 <= i < count()) without its break. Valid until the next change.
  std::string_view line(std::size_t i) const;
  // The length in bytes of the longest line.
  std::size_t longestLine() const { return longest_; }
  bool empty() const { return bytes_->empty(); }
  std::size_t size() const { return bytes_->size(); }

 private:
  struct Entry {
    std::size_t line;
    std::size_t offset;
  };

  std::size_t lineStart(std::size_t i) const;
  // Where the break that ends the line starting at `from` is; size() for the
  // last line.
  std::size_t breakAfter(std::size_t from) const;
  // Where the line after the break at `at` starts.
  std::size_t pastBreak(std::size_t at) const;

  std::shared_ptr<const std::string> bytes_;
  std::vector<Entry> entries_;
  std::size_t count_ = 1;
  std::size_t longest_ = 0;
  // The last line found, so that reading lines in turn reads each once.
  mutable std::size_t lastLine_ = 0;
  mutable std::size_t lastStart_ = 0;
};

}  // namespace toolkit

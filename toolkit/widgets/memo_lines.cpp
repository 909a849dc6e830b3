/*
 * Indexes a text in one forward scan and keeps only where groups of lines start; a line is then
 * found by a binary search for its group and a walk over the breaks from there. lineStart() stores
 * its last answer in mutable fields that the next call may start from, so even const calls on one
 * object must not run on two threads at once.
 */
#include "toolkit/widgets/memo_lines.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "toolkit/core/line_breaks.h"

namespace toolkit {
namespace {

constexpr std::size_t kLinesPerEntry = 16;
constexpr std::size_t kBytesPerEntry = std::size_t{64} << 10;

}  // namespace

void MemoLines::assign(std::string bytes) {
  assign(std::make_shared<const std::string>(std::move(bytes)));
}

void MemoLines::assign(std::shared_ptr<const std::string> bytes) {
  bytes_ = std::move(bytes);
  entries_.assign(1, Entry{0, 0});
  longest_ = 0;
  // The remembered line must be reset with the bytes, as its offset belongs to the old text.
  lastLine_ = 0;
  lastStart_ = 0;

  const char* const data = bytes_->data();
  const char* const end = data + bytes_->size();
  const char* from = data;
  std::size_t line = 0;
  LineBreakFinder breaks(from, end);
  for (;;) {
    const char* lineBreak = breaks.next(from);
    longest_ = std::max(longest_, static_cast<std::size_t>(lineBreak - from));
    // A text that ends in a break comes round once more with `from` at the end, which counts its
    // empty last line.
    if (lineBreak == end) break;
    from = lineBreak + lineBreakLength(lineBreak, end);
    ++line;
    const auto start = static_cast<std::size_t>(from - data);
    const Entry& group = entries_.back();
    if (line - group.line >= kLinesPerEntry || start - group.offset >= kBytesPerEntry) {
      entries_.push_back(Entry{line, start});
    }
  }
  count_ = line + 1;
}

void MemoLines::clear() { assign(std::string()); }

std::size_t MemoLines::breakAfter(std::size_t from) const {
  const std::string& bytes = *bytes_;
  const auto at =
      std::find_if(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), isLineBreakByte);
  return static_cast<std::size_t>(at - bytes.begin());
}

std::size_t MemoLines::pastBreak(std::size_t at) const {
  return at + lineBreakLength(bytes_->data() + at, bytes_->data() + bytes_->size());
}

std::size_t MemoLines::lineStart(std::size_t i) const {
  if (i == lastLine_) return lastStart_;
  const auto after =
      std::upper_bound(entries_.begin(), entries_.end(), i,
                       [](std::size_t line, const Entry& e) { return line < e.line; });
  const Entry& group = *(after - 1);
  std::size_t line = group.line;
  std::size_t start = group.offset;
  // The remembered line helps only between the group's start and line i: for i = 20 with 18
  // remembered and a group at 16, two breaks are passed instead of four.
  if (lastLine_ > line && lastLine_ < i) {
    line = lastLine_;
    start = lastStart_;
  }
  for (; line < i; ++line) start = pastBreak(breakAfter(start));
  lastLine_ = i;
  lastStart_ = start;
  return start;
}

std::string_view MemoLines::line(std::size_t i) const {
  const std::size_t start = lineStart(i);
  std::size_t end = bytes_->size();
  if (i + 1 < count_) {
    const auto after =
        std::upper_bound(entries_.begin(), entries_.end(), i + 1,
                         [](std::size_t line, const Entry& e) { return line < e.line; });
    const Entry& next = *(after - 1);
    if (next.line == i + 1) {
      // A long line always ends a group, so its end is known without
      // reading it.
      end = next.offset - lineBreakLengthBefore(*bytes_, next.offset);
    } else {
      end = breakAfter(start);
    }
  }
  return std::string_view(*bytes_).substr(start, end - start);
}

}  // namespace toolkit

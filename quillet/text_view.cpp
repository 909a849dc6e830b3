/*
 * Keeps a text as one string with LF breaks, beside a table of where each stretch between breaks
 * begins. setText() builds both in one pass, and load() and any put() that may move line starts go
 * through it. Changes that keep every length, such as upper-casing, edit the bytes directly and
 * leave the table alone.
 */
#include "text_view.h"

#include <cstring>
#include <utility>

#include "upper_case.h"
#include "whole_file.h"

namespace quillet {
namespace {

const char* findByte(const char* from, const char* end, char byte) {
  const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
  return found ? static_cast<const char*>(found) : end;
}

}  // namespace

void TextView::load(const std::string& path) { setText(toolkit::readWholeFile(path)); }

void TextView::setText(std::string bytes) {
  std::vector<std::size_t> starts{0};
  char* const data = bytes.data();
  const char* const end = data + bytes.size();
  const char* from = data;
  // Compacts in place: a break never grows, so out cannot overtake from. "A\r\nB" becomes "A\nB"
  // with starts 0 and 2.
  char* out = data;
  // Whole stretches between breaks are moved at once; most files hold only
  // one kind of break, so one of the two searches finds nothing quickly.
  const char* nextCr = findByte(from, end, '\r');
  const char* nextLf = findByte(from, end, '\n');
  for (;;) {
    const char* lineBreak = nextCr < nextLf ? nextCr : nextLf;
    const auto length = static_cast<std::size_t>(lineBreak - from);
    if (out != from) std::memmove(out, from, length);
    out += length;
    if (lineBreak == end) break;
    // Read before writing: the break may be overwritten in place.
    const bool crLf = *lineBreak == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n';
    from = lineBreak + (crLf ? 2 : 1);
    *out++ = '\n';
    starts.push_back(static_cast<std::size_t>(out - data));
    // Searched again only once passed, so a kind of break that does not occur costs a single scan.
    if (nextCr < from) nextCr = findByte(from, end, '\r');
    if (nextLf < from) nextLf = findByte(from, end, '\n');
  }
  bytes.resize(static_cast<std::size_t>(out - data));
  text_ = std::move(bytes);
  lineStarts_ = std::move(starts);
  ++revision_;
}

std::size_t TextView::count() const {
  const std::size_t stretches = lineStarts_.size();
  // "a\nb" has starts 0 and 2 and size 3, hence two lines; "a\n" has the same starts but size 2,
  // hence one. An empty text has none.
  return lineStarts_.back() == text_.size() ? stretches - 1 : stretches;
}

std::size_t TextView::lineEnd(std::size_t i) const {
  return i + 1 < lineStarts_.size() ? lineStarts_[i + 1] - 1 : text_.size();
}

std::string_view TextView::get(std::size_t i) const {
  if (i >= count()) return {};
  const std::size_t begin = lineStarts_[i];
  return std::string_view(text_).substr(begin, lineEnd(i) - begin);
}

void TextView::put(std::size_t i, std::string_view line) {
  if (i >= count()) return;
  const std::size_t begin = lineStarts_[i];
  const std::size_t length = lineEnd(i) - begin;
  // A break inside the new line would add a line, so even at equal length the starts must be
  // rebuilt.
  const bool holdsBreak = line.find_first_of("\r\n") != std::string_view::npos;
  if (line.size() == length && !holdsBreak) {
    if (std::string_view(text_).substr(begin, length) == line) return;
    line.copy(text_.data() + begin, length);
    ++revision_;
    return;
  }
  // Edited in a copy, so a line that points into text_ stays readable meanwhile.
  std::string replaced = text_;
  replaced.replace(begin, length, line);
  setText(std::move(replaced));
}

void TextView::upperCase() {
  upperCaseInPlace(text_);
  ++revision_;
}

void TextView::clear() {
  text_.clear();
  lineStarts_.assign(1, 0);
  ++revision_;
}

std::string TextView::withCrLfBreaks() const {
  std::string bytes;
  bytes.reserve(text_.size() + lineStarts_.size());
  // Goes over the stretches rather than count(), so the empty one after a final break still adds
  // its CR LF.
  for (std::size_t i = 0; i < lineStarts_.size(); ++i) {
    if (i > 0) bytes += "\r\n";
    bytes.append(text_, lineStarts_[i], lineEnd(i) - lineStarts_[i]);
  }
  return bytes;
}

}  // namespace quillet

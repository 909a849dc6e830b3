/*
 * Keeps one text in a shared string and puts off the costly work on it: unifying line breaks,
 * upper-casing and indexing lines. Each reader first settles what it depends on, breaks before
 * letters and before the index. Changes go to a string that no viewer shares, either a new one or
 * a copy made by ownText, and they raise the revision; settling does not.
 */
#include "quillet/core/text_view.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <utility>

#include "quillet/core/upper_case.h"
#include "toolkit/core/line_breaks.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/whole_file.h"

namespace quillet {
namespace {

// Gives end rather than null when the byte is absent, so callers can use the result as the end of
// a stretch.
const char* findByte(const char* from, const char* end, char byte) {
  const void* found = std::memchr(from, byte, static_cast<std::size_t>(end - from));
  return found ? static_cast<const char*>(found) : end;
}

}  // namespace

void TextView::load(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(toolkit::platform::pathOfBytes(path), error);
  const toolkit::Folder none;
  load(none, error ? path : toolkit::platform::bytesOf(absolute));
  // Set after the load, which noted the full path as source; the path is kept as the caller
  // spelled it.
  source_ = path;
}

void TextView::load(const toolkit::Folder& folder, const std::string& name) {
  // Read into a local first, so that a failure throws before the view is touched.
  ReadText read;
  if (const toolkit::ReadFailure failure = readText(folder, name, read)) {
    toolkit::throwReadFailure(folder, name, failure);
  }
  take(std::move(read), folder.fullPath(name));
}

void TextView::take(ReadText&& read, std::string source) {
  replaceText(std::move(read.bytes), read.breaksMade);
  source_ = std::move(source);
}

void TextView::setText(std::string bytes) {
  replaceText(std::move(bytes), false);
  source_.clear();
}

// Puts a new string in place instead of writing into the old one, which viewers may still hold. A
// pending upper-casing is dropped with the old text, so put() settles it before coming here.
void TextView::replaceText(std::string bytes, bool breaksMade) {
  text_ = std::make_shared<std::string>(std::move(bytes));
  breaksPending_ = !breaksMade;
  upperCasePending_ = false;
  lineStarts_.clear();
  ++revision_;
}

void TextView::settleBreaks() const {
  if (!breaksPending_) return;
  // Each line break becomes one LF; a text without CR (most are) is kept as
  // it is.
  text_->resize(toolkit::unifyLineBreaks(text_->data(), text_->size()));
  breaksPending_ = false;
}

const std::vector<std::size_t>& TextView::lineStarts() const {
  settleBreaks();
  // Empty means not made yet, since a finished index holds at least the 0 of the first line.
  if (!lineStarts_.empty()) return lineStarts_;
  lineStarts_.push_back(0);
  const char* const data = text_->data();
  const char* const end = data + text_->size();
  for (const char* lineBreak = findByte(data, end, '\n'); lineBreak != end;
       lineBreak = findByte(lineBreak + 1, end, '\n')) {
    lineStarts_.push_back(static_cast<std::size_t>(lineBreak + 1 - data));
  }
  return lineStarts_;
}

std::size_t TextView::count() const {
  const std::vector<std::size_t>& starts = lineStarts();
  // "a\nb\n" has the starts 0, 2 and 4; 4 is the size, so the empty last stretch is left out and 2
  // lines remain. An empty text has the one start 0 and counts 0 lines.
  return starts.back() == text_->size() ? starts.size() - 1 : starts.size();
}

std::size_t TextView::lineStart(std::size_t i) const { return lineStarts()[i]; }

std::size_t TextView::lineEnd(std::size_t i) const {
  const std::vector<std::size_t>& starts = lineStarts();
  // The next line's start less one is this line's LF; the last stretch has no LF and runs to the
  // end of the text.
  return i + 1 < starts.size() ? starts[i + 1] - 1 : text_->size();
}

std::string TextView::lineText(std::size_t i) const {
  if (i >= count()) return {};
  return lineText(TextLine{i, lineStart(i), lineEnd(i)});
}

// The line's offsets must come from the text as it is now. Only this copy is upper-cased, and the
// pending work on the whole text stays pending.
std::string TextView::lineText(const TextLine& line) const {
  settleBreaks();
  std::string bytes = text_->substr(line.start, line.end - line.start);
  if (upperCasePending_) upperCaseInPlace(bytes);
  return bytes;
}

std::string_view TextView::text() const {
  settleLetters();
  return *text_;
}

std::shared_ptr<const std::string> TextView::sharedText() const {
  settleLetters();
  return text_;
}

std::string& TextView::ownText() {
  if (text_.use_count() > 1) text_ = std::make_shared<std::string>(*text_);
  return *text_;
}

std::string_view TextView::get(std::size_t i) const {
  if (i >= count()) return {};
  settleLetters();
  const std::size_t begin = lineStart(i);
  return std::string_view(*text_).substr(begin, lineEnd(i) - begin);
}

void TextView::put(std::size_t i, std::string_view line) {
  if (i >= count()) return;
  settleLetters();
  const std::size_t begin = lineStart(i);
  const std::size_t length = lineEnd(i) - begin;
  const bool holdsBreak = line.find_first_of("\r\n") != std::string_view::npos;
  // With the same length and no new break every line start stays right, so the index is kept and
  // the bytes are overwritten where they are.
  if (line.size() == length && !holdsBreak) {
    if (std::string_view(*text_).substr(begin, length) == line) return;
    line.copy(ownText().data() + begin, length);
    ++revision_;
    return;
  }
  std::string replaced = *text_;
  replaced.replace(begin, length, line);
  // Only a CR in the new line calls for unifying again; an LF is already in stored form, and the
  // index is rebuilt in either case.
  replaceText(std::move(replaced), line.find('\r') == std::string_view::npos);
}

void TextView::upperCase() {
  // Parts from viewers now, because settleLetters() later writes into the string without asking
  // who shares it.
  ownText();
  upperCasePending_ = true;
  ++revision_;
}

void TextView::settleLetters() const {
  settleBreaks();
  if (!upperCasePending_) return;
  upperCaseInPlace(*text_);
  upperCasePending_ = false;
}

void TextView::clear() {
  text_ = std::make_shared<std::string>();
  breaksPending_ = false;
  upperCasePending_ = false;
  lineStarts_.clear();
  source_.clear();
  ++revision_;
}

std::string TextView::release() {
  std::string bytes;
  // The bytes must be taken before clear() puts another string in place.
  if (text_.use_count() == 1) bytes = std::move(*text_);
  clear();
  return bytes;
}

std::string TextView::withCrLfBreaks() const {
  settleLetters();
  const std::string& text = *text_;
  std::string bytes;
  // Each LF grows by one byte, so a sixteenth more is enough when lines average 16 bytes with
  // their break: 1600 bytes with 100 breaks need 1700. Shorter lines only make the string grow
  // again.
  bytes.reserve(text.size() + text.size() / 16);
  const char* const end = text.data() + text.size();
  for (const char* from = text.data();;) {
    const char* const lineBreak = findByte(from, end, '\n');
    bytes.append(from, lineBreak);
    // The stretch after the last LF is added without a break, even when empty: "a\nb" gives
    // "a\r\nb", and "a\n" gives "a\r\n".
    if (lineBreak == end) return bytes;
    bytes += "\r\n";
    from = lineBreak + 1;
  }
}

}  // namespace quillet

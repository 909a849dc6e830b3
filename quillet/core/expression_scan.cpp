#include "quillet/core/expression_scan.h"

#include <algorithm>
#include <utility>

#include "quillet/core/byte_count.h"
#include "toolkit/core/display_text.h"

namespace quillet {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool isAscii(std::string_view bytes) {
  return std::all_of(bytes.begin(), bytes.end(),
                     [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
}

// Where the line holding position ends: its LF, or the end of the text.
std::size_t lineEndAt(std::string_view text, std::size_t position) {
  return std::min(text.find('\n', position), text.size());
}

std::size_t lineStartAt(std::string_view text, std::size_t position) {
  const std::size_t lineBreak = lastByteBefore(text, position, '\n');
  return lineBreak == kNone ? 0 : lineBreak + 1;
}

}  // namespace

ExpressionScan::ExpressionScan(std::string expression)
    : expression_(std::move(expression)),
      windows1250_(toolkit::encodedIn(toolkit::CodePage::kWindows1250, expression_)),
      utf8Spelling_(expression_),
      windows1250Spelling_(windows1250_ ? std::optional<Spelling>(std::in_place, *windows1250_)
                                        : std::nullopt),
      spelledAlike_(isAscii(expression_)),
      holdsBreak_(expression_.find_first_of("\r\n") != std::string::npos) {}

void ExpressionScan::requireExpression() const {
  if (expression_.empty()) throw EmptyExpression();
}

// An occurrence lies within a line, and a line's bytes stand together in the
// bytes whatever breaks end it.
bool ExpressionScan::mayOccurIn(std::string_view bytes, TextLetters letters) const {
  if (expression_.empty()) return true;
  if (holdsBreak_) return false;
  if (findSubstring(bytes, utf8Spelling_.in(letters), 0) != kNone) return true;
  return !spelledAlike_ && windows1250Spelling_ &&
         findSubstring(bytes, windows1250Spelling_->in(letters), 0) != kNone;
}

std::optional<Occurrence> ExpressionScan::find(std::string_view text, std::size_t from,
                                               TextLetters letters, PassedBreaks* passed,
                                               Cursor* cursor) const {
  if (expression_.empty()) {
    if (from < text.size() && text.find_first_not_of('\n', from) != kNone) requireExpression();
    return std::nullopt;
  }
  if (holdsBreak_) return std::nullopt;
  if (!spelledAlike_) {
    // Hits of such expressions are checked line by line anyway; their
    // breaks are counted once the hit is known.
    const std::optional<Occurrence> hit = cursor ? findWithCursor(text, from, letters, *cursor)
                                                 : findInEachLinesCodePage(text, from, letters);
    if (hit && passed && hit->position > from) {
      const std::size_t breaks = countByte(text.substr(from, hit->position - from), '\n');
      if (breaks > 0) {
        passed->count += breaks;
        passed->last = lastByteBefore(text, hit->position, '\n');
      }
    }
    return hit;
  }
  const std::size_t position = findSubstring(text, utf8Spelling_.in(letters), from, passed);
  if (position == kNone) return std::nullopt;
  return Occurrence{position, expression_.size()};
}

// As findInEachLinesCodePage, but each spelling is looked for to the end of
// the text once, and again only once the search has passed where it is.
std::optional<Occurrence> ExpressionScan::findWithCursor(std::string_view text, std::size_t from,
                                                         TextLetters letters,
                                                         Cursor& cursor) const {
  const auto next = [&](std::size_t& at, const Spelling* spelling) {
    if (!spelling) {
      at = kNone;
    } else if (!cursor.started || (at != kNone && at < from)) {
      at = findSubstring(text, spelling->in(letters), from);
    }
  };
  const Spelling* const windows1250 = windows1250Spelling_ ? &*windows1250Spelling_ : nullptr;
  for (;;) {
    next(cursor.utf8, &utf8Spelling_);
    next(cursor.windows1250, windows1250);
    cursor.started = true;
    const std::size_t candidate = std::min(cursor.utf8, cursor.windows1250);
    if (candidate == kNone) return std::nullopt;
    const std::size_t lineStart = lineStartAt(text, candidate);
    const std::size_t lineEnd = lineEndAt(text, candidate);
    const Spelling* const spelling =
        toolkit::codePageOf(text.substr(lineStart, lineEnd - lineStart)) == toolkit::CodePage::kUtf8
            ? &utf8Spelling_
            : windows1250;
    if (spelling) {
      const std::size_t position =
          findSubstring(text.substr(0, lineEnd), spelling->in(letters), std::max(from, lineStart));
      if (position != kNone) return Occurrence{position, spelling->size()};
    }
    from = lineEnd + 1;
  }
}

// Both spellings are looked for; a line where either turns up is then read
// in its code page and searched for the one spelling that counts there. The
// text is taken in growing stretches of whole lines, so that a spelling that
// is rare or missing is not looked for to the end of the text at every hit.
std::optional<Occurrence> ExpressionScan::findInEachLinesCodePage(std::string_view text,
                                                                  std::size_t from,
                                                                  TextLetters letters) const {
  const auto findIn = [&](std::string_view stretch, const Spelling* spelling, std::size_t at) {
    return spelling ? findSubstring(stretch, spelling->in(letters), at) : kNone;
  };
  const Spelling* const utf8 = &utf8Spelling_;
  const Spelling* const windows1250 = windows1250Spelling_ ? &*windows1250Spelling_ : nullptr;
  for (std::size_t reach = 4096; from < text.size(); reach *= 2) {
    const std::size_t stretchEnd = lineEndAt(text, from + std::min(reach, text.size() - from));
    const std::string_view stretch = text.substr(0, stretchEnd);
    std::size_t inUtf8 = findIn(stretch, utf8, from);
    std::size_t inWindows1250 = findIn(stretch, windows1250, from);
    while (std::min(inUtf8, inWindows1250) != kNone) {
      const std::size_t candidate = std::min(inUtf8, inWindows1250);
      const std::size_t lineStart = lineStartAt(text, candidate);
      const std::size_t lineEnd = lineEndAt(text, candidate);
      const std::string_view line = text.substr(lineStart, lineEnd - lineStart);
      const auto& spelling =
          toolkit::codePageOf(line) == toolkit::CodePage::kUtf8 ? utf8 : windows1250;
      const std::size_t position =
          findIn(text.substr(0, lineEnd), spelling, std::max(from, lineStart));
      if (position != kNone) return Occurrence{position, spelling->size()};
      from = lineEnd + 1;
      if (inUtf8 < from) inUtf8 = findIn(stretch, utf8, from);
      if (inWindows1250 < from) inWindows1250 = findIn(stretch, windows1250, from);
    }
    from = std::max(from, stretchEnd);
  }
  return std::nullopt;
}

}  // namespace quillet

/*
 * Keeps a cache of line layouts over the text and answers questions about rows from it. Layouts
 * are made on demand by layoutOf, wrapped or not, and stepping between rows goes through them only
 * when lines wrap. Whatever changes the text, font, width or wrapping empties the cache first,
 * because layouts refer to that shared state.
 */
#include "toolkit/widgets/text_view/memo_rows.h"

#include <string_view>
#include <utility>

#include "toolkit/widgets/text_view/character_widths.h"
#include "toolkit/widgets/text_view/unwrapped_line.h"
#include "toolkit/widgets/text_view/wrapped_line.h"

namespace toolkit {
namespace {

// Layouts kept while they are out of view, for scrolling back.
constexpr std::size_t kKeptLayouts = 256;

}  // namespace

MemoRows::MemoRows() : widths_(std::make_unique<CharacterWidths>(look_.font, look_.tabStop)) {
  look_.work = &work_;
}

MemoRows::~MemoRows() = default;

void MemoRows::assign(std::shared_ptr<const std::string> bytes) {
  // The layouts look into the old bytes.
  forgetLayouts();
  lines_.assign(std::move(bytes));
  // Overwritten in place, so the address held in look_ stays good.
  work_ = MemoWork{};
}

void MemoRows::setLook(const QFont& font, const QColor& markColor, qreal wrapWidth) {
  // Must come before widths_ is replaced below: unwrapped layouts hold a reference to the old one.
  forgetLayouts();
  look_.font = font;
  look_.markColor = markColor;
  look_.wrapWidth = wrapWidth;
  widths_ = std::make_unique<CharacterWidths>(look_.font, look_.tabStop);
}

void MemoRows::setWrapWidth(qreal wrapWidth) {
  forgetLayouts();
  look_.wrapWidth = wrapWidth;
}

void MemoRows::setWraps(bool wraps) {
  forgetLayouts();
  wraps_ = wraps;
}

MemoLineLayout& MemoRows::layoutOf(std::size_t line) const {
  const auto found = layouts_.find(line);
  if (found != layouts_.end()) return *found->second;
  std::unique_ptr<MemoLineLayout> made;
  if (wraps_) {
    made = std::make_unique<WrappedLine>(lines_.line(line), look_);
  } else {
    made = std::make_unique<UnwrappedLine>(lines_.line(line), look_, *widths_);
  }
  // The map owns the layout through a pointer, so the reference handed out survives later
  // insertions.
  return *layouts_.emplace(line, std::move(made)).first->second;
}

// Trims down to the given range, not to the limit: with 300 layouts kept, a range of 10 to 40 and
// keptLine 5, at most 32 remain.
void MemoRows::trimLayouts(std::size_t first, std::size_t last, std::size_t keptLine) {
  if (layouts_.size() <= kKeptLayouts) return;
  std::erase_if(layouts_, [&](const auto& entry) {
    return (entry.first < first || entry.first > last) && entry.first != keptLine;
  });
}

qreal MemoRows::rowHeight(MemoRow row) const {
  MemoLineLayout& layout = layoutOf(row.line);
  layout.ensureRows(row.row + 1);
  return layout.rowHeight(row.row);
}

bool MemoRows::nextRow(MemoRow& row) const {
  // A line that does not wrap is one row: no need to lay it out to know.
  if (wraps_ && layoutOf(row.line).ensureRows(row.row + 2) > row.row + 1) {
    // One row past the next was asked for as a count: from row 2, ensureRows(4) must answer more
    // than 3 for row 3 to exist.
    ++row.row;
    return true;
  }
  if (row.line + 1 >= lines_.count()) return false;
  row = MemoRow{row.line + 1, 0};
  return true;
}

bool MemoRows::previousRow(MemoRow& row) const {
  if (row.row > 0) {
    --row.row;
    return true;
  }
  if (row.line == 0) return false;
  row.line -= 1;
  // Entering a wrapped line from below needs its full row count, unlike nextRow, which asks for
  // just one row more.
  row.row = wraps_ ? layoutOf(row.line).rowCount() - 1 : 0;
  return true;
}

MemoRow MemoRows::lastRow() const {
  // Relies on there being at least one line; a count of 0 would wrap around.
  const std::size_t line = lines_.count() - 1;
  return MemoRow{line, wraps_ ? layoutOf(line).rowCount() - 1 : 0};
}

MemoPosition MemoRows::lineEnd(std::size_t line) const {
  return MemoPosition{line, lines_.line(line).size()};
}

MemoPosition MemoRows::textEnd() const { return lineEnd(lines_.count() - 1); }

QString MemoRows::shownText(MemoPosition from, MemoPosition to) const {
  QString text;
  for (std::size_t line = from.line; line <= to.line; ++line) {
    if (line > from.line) text += QLatin1Char('\n');
    const std::string_view bytes = lines_.line(line);
    const std::size_t first = line == from.line ? from.byte : 0;
    const std::size_t end = line == to.line ? to.byte : bytes.size();
    if (first >= end) continue;
    const LineDecoding decoding(bytes, work_);
    text += decoding.decode(first, end).text;
  }
  return text;
}

}  // namespace toolkit

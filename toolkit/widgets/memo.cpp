/*
 * Shows a byte text in a scroll area, laying out a line when it is first asked for. showLines()
 * replaces the text and resets scroll position, caret and selection; input handlers then turn keys
 * and mouse points into a Position, moveCaret() brings it into view, and paintEvent() draws
 * downwards from top_. Layouts are cached by line number and hold for one text, look and wrap
 * width, so a change to one of these goes through forgetLayouts(). The scroll bars mirror top_ and
 * left_; settingScrollBars_ marks changes made from here, which scrollContentsBy() must ignore.
 */
#include "toolkit/widgets/memo.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>
#include <limits>

#include "toolkit/widgets/character_widths.h"
#include "toolkit/widgets/unwrapped_line.h"
#include "toolkit/widgets/wrapped_line.h"

namespace toolkit {
namespace {

// The blank kept around the text inside the frame.
constexpr qreal kTextMargin = 2;
constexpr int kCaretWidth = 1;
// Pixels per step of the horizontal scroll bar's arrows and of the wheel.
constexpr int kHorizontalStep = 20;
constexpr int kAutoScrollInterval = 50;
constexpr int kWheelNotch = 120;
// The horizontal scroll bar's range stays within this many steps.
constexpr qreal kMostSteps = 1 << 30;
// Layouts kept while they are out of view, for scrolling back.
constexpr std::size_t kKeptLayouts = 256;

// The cast matters where char is signed: byte 0xE9 would compare as -23 and miss the 0x80 test.
// Bytes from 0x80 up count as word bytes, so words with non-ASCII letters hold together.
bool isWordByte(char byte) {
  const auto value = static_cast<unsigned char>(byte);
  return value >= 0x80 || (value >= '0' && value <= '9') || (value >= 'A' && value <= 'Z') ||
         (value >= 'a' && value <= 'z') || value == '_';
}

// Measures a laid-out "x" with its leading. The result serves to count rows per page; rows in view
// are placed by the heights their own layouts report.
qreal standardRowHeight(const QFont& font) {
  QTextLayout probe(QStringLiteral("x"), font);
  probe.beginLayout();
  QTextLine line = probe.createLine();
  line.setLeadingIncluded(true);
  line.setLineWidth(1000);
  probe.endLayout();
  return line.height();
}

}  // namespace

TMemo::TMemo(QWidget* parent) : QAbstractScrollArea(parent) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setBackgroundRole(QPalette::Base);
  viewport()->setAutoFillBackground(true);
  viewport()->setCursor(Qt::IBeamCursor);
  // The layouts count their work through this pointer into the memo's own work_, so it is set
  // before the first layout can be made.
  look_.work = &work_;
  updateLook();
  setWordWrap(true);
}

TMemo::~TMemo() = default;

void TMemo::updateLook() {
  // Unwrapped layouts are made with *widths_, so they go before widths_ is replaced below.
  forgetLayouts();
  look_.font = font();
  look_.markColor = palette().color(QPalette::PlaceholderText);
  look_.wrapWidth = wrapWidth();
  widths_ = std::make_unique<CharacterWidths>(look_.font, look_.tabStop);
  rowHeight_ = standardRowHeight(look_.font);
  widestWhole_ = 0;
  widthsInPieces_.clear();
}

void TMemo::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  const Qt::ScrollBarPolicy bars = wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn;
  setHorizontalScrollBarPolicy(bars);
  setVerticalScrollBarPolicy(bars);
  forgetLayouts();
  // Row numbers belong to the old wrapping, so the view keeps its top line but starts at that
  // line's first row. Caret and selection are byte positions and stay as they are.
  top_.row = 0;
  left_ = 0;
  updateScrollBars();
  viewport()->update();
}

void TMemo::setText(std::string_view bytes) {
  showLines(std::make_shared<const std::string>(bytes));
}

void TMemo::setText(std::string&& bytes) {
  showLines(std::make_shared<const std::string>(std::move(bytes)));
}

void TMemo::setText(std::shared_ptr<const std::string> bytes) { showLines(std::move(bytes)); }

void TMemo::clear() { setText(std::string()); }

void TMemo::showLines(std::shared_ptr<const std::string> bytes) {
  // The layouts look into the old bytes.
  forgetLayouts();
  lines_.assign(std::move(bytes));
  // Assigned in place, because look_.work keeps pointing at this object.
  work_ = MemoWork{};
  top_ = Row{};
  left_ = 0;
  anchor_ = caret_ = Position{};
  desiredX_ = -1;
  selecting_ = false;
  autoScrollTimer_.stop();
  updateScrollBars();
  if (!wordWrap_ && isVisible()) {
    // The widths of the lines in view set the horizontal scroll bar before
    // the first paint, so that the scroll bars are drawn once.
    for (const ShownRow& row : shownRows()) noteWidth(row.line);
  }
  restartBlink();
  // Emitted last, so that a connected slot already finds the new text, the caret at its start and
  // the scroll bars set.
  emit textChanged();
}

int TMemo::wrapWidth() const {
  return contentsRect().width() - static_cast<int>(std::ceil(2 * kTextMargin));
}

// Drops the layouts together with what was derived from them: the highest top row and the noted
// widths. References got from layoutOf() end here, so none may be held across this call.
void TMemo::forgetLayouts() {
  layouts_.clear();
  highestTop_.reset();
  widestWhole_ = 0;
  widthsInPieces_.clear();
}

// Returns the line's cached layout, or makes one of the kind the wrap mode needs. The reference
// stays valid while other lines are laid out, until forgetLayouts() or trimLayouts() drops the
// entry. The cache is mutable, so const methods can fill it.
MemoLineLayout& TMemo::layoutOf(std::size_t line) const {
  const auto found = layouts_.find(line);
  if (found != layouts_.end()) return *found->second;
  std::unique_ptr<MemoLineLayout> made;
  if (wordWrap_) {
    made = std::make_unique<WrappedLine>(lines_.line(line), look_);
  } else {
    made = std::make_unique<UnwrappedLine>(lines_.line(line), look_, *widths_);
  }
  return *layouts_.emplace(line, std::move(made)).first->second;
}

void TMemo::trimLayouts() {
  if (layouts_.size() <= kKeptLayouts) return;
  const std::size_t page = static_cast<std::size_t>(rowsPerPage());
  const std::size_t from = top_.line > page ? top_.line - page : 0;
  const std::size_t to = top_.line + 2 * page;
  std::erase_if(layouts_, [&](const auto& entry) {
    return (entry.first < from || entry.first > to) && entry.first != caret_.line;
  });
}

// Rows ---------------------------------------------------------------------

qreal TMemo::rowHeight(Row row) const {
  MemoLineLayout& layout = layoutOf(row.line);
  // Rows are laid out on demand and ensureRows() takes a count, so row n needs n + 1 rows.
  layout.ensureRows(row.row + 1);
  return layout.rowHeight(row.row);
}

// Asks for one row beyond the current one and compares with the count reached: from row 0 it asks
// for 2, and an answer of 1 means the line ends here and the next line follows. At the text's end
// it returns false and leaves the row unchanged.
bool TMemo::nextRow(Row& row) const {
  // A line that does not wrap is one row: no need to lay it out to know.
  if (wordWrap_ && layoutOf(row.line).ensureRows(row.row + 2) > row.row + 1) {
    ++row.row;
    return true;
  }
  if (row.line + 1 >= lines_.count()) return false;
  row = Row{row.line + 1, 0};
  return true;
}

bool TMemo::previousRow(Row& row) const {
  if (row.row > 0) {
    --row.row;
    return true;
  }
  if (row.line == 0) return false;
  row.line -= 1;
  // Coming from below enters the line at its last row, so the line's full row count is needed
  // here, not just its first rows.
  row.row = wordWrap_ ? layoutOf(row.line).rowCount() - 1 : 0;
  return true;
}

TMemo::Row TMemo::lastRow() const {
  const std::size_t line = lines_.count() - 1;
  return Row{line, wordWrap_ ? layoutOf(line).rowCount() - 1 : 0};
}

qreal TMemo::topY() const { return top_ == Row{} ? kTextMargin : 0; }

int TMemo::rowsPerPage() const {
  return std::max(1, static_cast<int>((viewport()->height() - 2 * kTextMargin) / rowHeight_));
}

// Leaves the margins out, so it can be one more than rowsPerPage(): at a height of 98 with rows of
// 16, 98 / 16 gives 6 but (98 - 4) / 16 gives 5. Paging moves by at least one row even in a very
// low view.
int TMemo::wholeRowsInView() const {
  return std::max(1, static_cast<int>(viewport()->height() / rowHeight_));
}

qreal TMemo::viewportWidth() const { return viewport()->width(); }

// Walks down from the top row adding up real row heights, and gives up at the view's bottom, so
// the cost depends on the view and not on how far away the row is. A row ending exactly at the
// bottom counts as in view.
bool TMemo::rowInView(Row row) const {
  if (row < top_) return false;
  const qreal height = viewport()->height();
  qreal y = topY();
  Row at = top_;
  for (;;) {
    const qreal rowBottom = y + rowHeight(at);
    if (at == row) return rowBottom <= height;
    if (rowBottom >= height || !nextRow(at)) return false;
    y = rowBottom;
  }
}

// Scrolling ----------------------------------------------------------------

TMemo::Row TMemo::highestTop() const {
  if (!wordWrap_) {
    const std::size_t page = static_cast<std::size_t>(rowsPerPage());
    return Row{lines_.count() > page ? lines_.count() - page : 0, 0};
  }
  // Found once for a text, a width and a height: it lays out the text's end.
  if (highestTop_) return *highestTop_;
  // Adds rows upwards from the text's end until the next would not fit. At height 97 with rows of
  // 16, a text of six rows stops at its second row: five rows use 80, and the first needs 16 plus
  // the margin of 2, making 98. A last row higher than the view is still returned.
  const qreal height = viewport()->height();
  Row top = lastRow();
  qreal used = rowHeight(top);
  for (;;) {
    Row above = top;
    if (!previousRow(above)) break;
    const qreal needed = rowHeight(above) + (above == Row{} ? kTextMargin : 0);
    if (used + needed > height) break;
    used += rowHeight(above);
    top = above;
  }
  highestTop_ = top;
  return top;
}

// Rows past the highest top are pulled back, so callers may pass a row near the text's end. The
// scroll bar is told the line alone; the row within a wrapped line lives in top_.
void TMemo::setTop(Row top) {
  top_ = std::min(top, highestTop());
  settingScrollBars_ = true;
  verticalScrollBar()->setValue(static_cast<int>(top_.line));
  settingScrollBars_ = false;
  viewport()->update();
}

// Positive counts go down and negative ones up; at the text's start or end the walk simply stops
// early.
void TMemo::scrollRows(int rows) {
  Row top = top_;
  for (; rows > 0 && nextRow(top); --rows) {
  }
  for (; rows < 0 && previousRow(top); ++rows) {
  }
  setTop(top);
}

qreal TMemo::widest() const {
  qreal widest = widestWhole_;
  for (const auto& [line, width] : widthsInPieces_) widest = std::max(widest, width);
  return widest;
}

// The margin counts on both sides: a widest line of 500.6 in a view of 300 gives floor(504.6) -
// 300 = 204.
qreal TMemo::maximumLeft() const {
  if (wordWrap_) return 0;
  return std::max<qreal>(0, std::floor(widest() + 2 * kTextMargin) - viewportWidth());
}

// Takes an unclamped x, so callers can ask for a caret in the middle without checking the ends.
// The limit comes from the noted widths, so a line's width must be noted before scrolling far
// along it.
void TMemo::setLeft(qreal left) {
  left_ = std::clamp<qreal>(std::round(left), 0, maximumLeft());
  settingScrollBars_ = true;
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(left_ / horizontalScale_)));
  settingScrollBars_ = false;
  viewport()->update();
}

void TMemo::updateScrollBars() {
  settingScrollBars_ = true;
  QScrollBar* vertical = verticalScrollBar();
  const int page = rowsPerPage();
  const std::size_t lines = lines_.count();
  // Wrapped rows can't be counted without laying out the whole text, so the range runs over the
  // lines; highestTop() holds the view back near the end.
  if (wordWrap_) {
    vertical->setRange(0, static_cast<int>(lines - 1));
  } else {
    vertical->setRange(0,
                       static_cast<int>(lines > static_cast<std::size_t>(page) ? lines - page : 0));
  }
  vertical->setPageStep(page);
  vertical->setSingleStep(1);
  // The text's first row is never too low; other rows may be after a resize.
  if (top_ != Row{}) top_ = std::min(top_, highestTop());
  // Follows setRange(), because a QScrollBar clamps a new value to its current range.
  vertical->setValue(static_cast<int>(top_.line));
  settingScrollBars_ = false;
  updateHorizontalRange();
}

void TMemo::updateHorizontalRange() {
  settingScrollBars_ = true;
  QScrollBar* horizontal = horizontalScrollBar();
  const qreal maximum = maximumLeft();
  // QScrollBar counts in int, so very wide texts use steps of several pixels: a maximum of 1.5 *
  // 2^30 gives a scale of 2, while anything up to 2^30 keeps one step per pixel.
  horizontalScale_ = std::max<qreal>(1, std::ceil(maximum / kMostSteps));
  horizontal->setRange(0, static_cast<int>(std::ceil(maximum / horizontalScale_)));
  horizontal->setPageStep(std::max(1, static_cast<int>(viewportWidth() / horizontalScale_)));
  horizontal->setSingleStep(std::max(1, static_cast<int>(kHorizontalStep / horizontalScale_)));
  left_ = std::min(left_, maximum);
  horizontal->setValue(static_cast<int>(std::lround(left_ / horizontalScale_)));
  settingScrollBars_ = false;
}

void TMemo::noteWidth(std::size_t line) {
  if (wordWrap_) return;
  MemoLineLayout& layout = layoutOf(line);
  const qreal before = widest();
  // A line of up to kPieceBytes is measured whole, so a single running maximum is enough. A longer
  // line's width may be an estimate that later changes either way, so it is kept by line number
  // and replaced.
  if (lines_.line(line).size() <= UnwrappedLine::kPieceBytes) {
    widestWhole_ = std::max(widestWhole_, layout.width());
  } else {
    widthsInPieces_[line] = layout.width();
  }
  if (widest() != before) updateHorizontalRange();
}

// Reached when a scroll bar moves. The bar knows lines but not rows, so a new line starts at row
// 0; if the line is the same, as on a horizontal move, the row within it is kept.
void TMemo::scrollContentsBy(int, int) {
  if (settingScrollBars_) return;
  const auto line = static_cast<std::size_t>(verticalScrollBar()->value());
  if (line != top_.line) top_ = std::min(Row{line, 0}, highestTop());
  if (!wordWrap_) left_ = horizontalScrollBar()->value() * horizontalScale_;
  viewport()->update();
}

void TMemo::bringIntoView(Row row, qreal x) {
  if (row < top_) {
    setTop(row);
  } else if (!rowInView(row)) {
    // The row becomes the lowest whole row.
    const qreal height = viewport()->height();
    Row top = row;
    qreal used = rowHeight(row);
    for (;;) {
      Row above = top;
      if (!previousRow(above)) break;
      const qreal rowAbove = rowHeight(above);
      if (used + rowAbove > height) break;
      used += rowAbove;
      top = above;
    }
    setTop(top);
  }
  if (wordWrap_) return;
  // Noted before setLeft(), which clamps to the noted widths: otherwise a caret far along a long
  // line could not be scrolled to.
  noteWidth(row.line);
  // As the platform's editors do: a caret out of view comes to the middle.
  const qreal caretX = x + kTextMargin;
  const qreal width = viewportWidth();
  // With a view 300 wide and the caret at 1000, the left edge goes to 850. A caret cut by the
  // right edge counts as out of view.
  if (caretX < left_ || caretX + kCaretWidth > left_ + width) setLeft(caretX - width / 2);
}

// Painting -----------------------------------------------------------------

void TMemo::paintEvent(QPaintEvent* event) {
  QPainter painter(viewport());
  painter.setPen(palette().color(QPalette::Text));
  const QRectF clip = event->rect();
  const bool focused = hasFocus();
  const QPalette::ColorGroup group = focused ? QPalette::Active : QPalette::Inactive;
  LineDrawing common;
  common.highlight = palette().brush(group, QPalette::Highlight);
  common.highlightedText = palette().brush(group, QPalette::HighlightedText);

  const qreal height = viewport()->height();
  const qreal x = kTextMargin - left_;
  qreal y = topY();
  Row row = top_;
  std::vector<std::size_t> painted;
  // Each pass handles one line, gathering its rows in view into a single draw() call. The top line
  // alone can start at a later row; the lines after it start at row 0.
  for (;;) {
    MemoLineLayout& layout = layoutOf(row.line);
    const int first = row.row;
    int last = first;
    layout.ensureRows(first + 1);
    qreal rows = layout.rowHeight(first);
    // Takes in another row while the space above the view's bottom is not used up, so a long
    // wrapped line is laid out no further than the view needs.
    while (y + rows < height && layout.ensureRows(last + 2) > last + 1) {
      ++last;
      rows += layout.rowHeight(last);
    }
    // Lines outside the area to repaint are still stepped over for their height, but not drawn.
    if (y + rows > clip.top() && y < clip.bottom()) {
      LineDrawing drawing = common;
      drawing.selection = selectionIn(row.line);
      if (focused && caretOn_ && caret_.line == row.line) drawing.caret = caret_.byte;
      layout.draw(painter, QPointF(x, y), first, last, clip, drawing);
    }
    painted.push_back(row.line);
    y += rows;
    if (y >= height || row.line + 1 >= lines_.count()) break;
    row = Row{row.line + 1, 0};
  }
  painter.end();

  if (!wordWrap_) {
    // Noting widths can change the scroll bars, so it waits until the painter has ended.
    for (const std::size_t line : painted) noteWidth(line);
    // Near the end of the scroll range the lines in view are measured
    // whole, so that their ends can be reached.
    if (left_ + 2 * viewportWidth() >= widest() + 2 * kTextMargin) {
      for (const std::size_t line : painted) {
        MemoLineLayout& layout = layoutOf(line);
        if (layout.widthKnown()) continue;
        layout.measureAll();
        noteWidth(line);
      }
    }
  }
  trimLayouts();
}

LineSelection TMemo::selectionIn(std::size_t line) const {
  const Position from = std::min(anchor_, caret_);
  const Position to = std::max(anchor_, caret_);
  if (from == to || line < from.line || line > to.line) return {};
  LineSelection selection;
  selection.first = line == from.line ? from.byte : 0;
  selection.end = line == to.line ? to.byte : std::numeric_limits<std::size_t>::max();
  selection.breakSelected = line < to.line;
  return selection;
}

std::vector<TMemo::ShownRow> TMemo::shownRows() {
  std::vector<ShownRow> shown;
  const qreal height = viewport()->height();
  qreal y = topY();
  Row row = top_;
  for (;;) {
    MemoLineLayout& layout = layoutOf(row.line);
    ShownRow entry{row.line, layout.rowStart(row.row), lines_.line(row.line).size()};
    // The end starts out as the line's size, right for a line's last row; if another row follows,
    // its start is the end instead.
    if (layout.ensureRows(row.row + 2) > row.row + 1) entry.end = layout.rowStart(row.row + 1);
    y += rowHeight(row);
    entry.whole = y <= height;
    shown.push_back(entry);
    if (y >= height || !nextRow(row)) break;
  }
  return shown;
}

// Selection and caret ------------------------------------------------------

TMemo::Position TMemo::positionAt(QPoint point) const {
  const qreal height = viewport()->height();
  qreal y = topY();
  Row row = top_;
  for (;;) {
    const qreal rowBottom = y + rowHeight(row);
    // A point above the view lands in the top row and one below it in the last row reached, so a
    // drag outside still gives a position.
    if (point.y() < rowBottom || rowBottom >= height) break;
    Row next = row;
    if (!nextRow(next)) break;
    y = rowBottom;
    row = next;
  }
  // From view to text coordinates: x 50 with the view scrolled by 100 is 50 - 2 + 100 = 148 in the
  // line.
  const qreal x = point.x() - kTextMargin + left_;
  return Position{row.line, layoutOf(row.line).positionAt(row.row, x)};
}

// The common path for caret moves by key and mouse. The remembered x is dropped unless the move is
// vertical, so the next Up or Down starts from the new place.
void TMemo::moveCaret(Position to, bool keepAnchor, bool keepDesiredX) {
  caret_ = to;
  if (!keepAnchor) anchor_ = to;
  if (!keepDesiredX) desiredX_ = -1;
  const MemoLineLayout::Point point = layoutOf(to.line).pointOf(to.byte);
  bringIntoView(Row{to.line, point.row}, point.x);
  restartBlink();
}

TMemo::Position TMemo::lineEnd(std::size_t line) const {
  return Position{line, lines_.line(line).size()};
}

TMemo::Position TMemo::textEnd() const { return lineEnd(lines_.count() - 1); }

// Steps over a whole decoded character; a line break counts as one step, from the line's end to
// the next line's start. At the text's end the position comes back unchanged.
TMemo::Position TMemo::nextPosition(Position from) const {
  const LineDecoding& decoding = layoutOf(from.line).decoding();
  if (from.byte < decoding.size()) return Position{from.line, decoding.nextBoundary(from.byte)};
  if (from.line + 1 < lines_.count()) return Position{from.line + 1, 0};
  return from;
}

TMemo::Position TMemo::previousPosition(Position from) const {
  if (from.byte > 0) {
    return Position{from.line, layoutOf(from.line).decoding().previousBoundary(from.byte)};
  }
  if (from.line > 0) return lineEnd(from.line - 1);
  return from;
}

// Passes the rest of the current word, then what separates it from the next: in "foo, bar" byte 1
// leads to 3 and then to 5. It stops at the line's end; called there, it goes to the next line.
TMemo::Position TMemo::nextWord(Position from) const {
  const LineDecoding& decoding = layoutOf(from.line).decoding();
  const std::string_view bytes = decoding.bytes();
  if (from.byte >= bytes.size()) return nextPosition(from);
  std::size_t at = from.byte;
  while (at < bytes.size() && isWordByte(bytes[at])) ++at;
  while (at < bytes.size() && !isWordByte(bytes[at])) ++at;
  return Position{from.line, decoding.ceilBoundary(at)};
}

// The mirror of nextWord(): in "foo, bar" byte 8 leads to 5, and byte 5 passes the blank and comma
// and leads to 0.
TMemo::Position TMemo::previousWord(Position from) const {
  if (from.byte == 0) return previousPosition(from);
  const LineDecoding& decoding = layoutOf(from.line).decoding();
  const std::string_view bytes = decoding.bytes();
  std::size_t at = from.byte;
  while (at > 0 && !isWordByte(bytes[at - 1])) --at;
  while (at > 0 && isWordByte(bytes[at - 1])) --at;
  return Position{from.line, decoding.floorBoundary(at)};
}

// Expects from not to be after to; callers order the two ends first. Lines are decoded directly
// and not through layoutOf(), so copying a large text does not fill the layout cache.
QString TMemo::textBetween(Position from, Position to) const {
  QString text;
  for (std::size_t line = from.line; line <= to.line; ++line) {
    // Added before the empty-range test below, so that empty lines keep their break.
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

QString TMemo::toPlainText() const { return textBetween(Position{}, textEnd()); }

QString TMemo::selectedText() const {
  if (!hasSelection()) return {};
  return textBetween(std::min(anchor_, caret_), std::max(anchor_, caret_));
}

// Sets the caret without moveCaret(), so the view does not jump to the text's end.
void TMemo::selectAll() {
  anchor_ = Position{};
  caret_ = textEnd();
  desiredX_ = -1;
  restartBlink();
}

void TMemo::copy() {
  if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void TMemo::copyToSelectionClipboard() {
  QClipboard* clipboard = QApplication::clipboard();
  if (hasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

void TMemo::selectLineBytes(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  line = std::min(line, lines_.count() - 1);
  MemoLineLayout& layout = layoutOf(line);
  const LineDecoding& decoding = layout.decoding();
  const std::size_t first = decoding.floorBoundary(firstByte);
  // An endByte before firstByte is raised to it, giving an empty range at that place unless
  // snapping widens it to a character.
  const std::size_t end = decoding.ceilBoundary(std::max(firstByte, endByte));
  anchor_ = Position{line, first};
  caret_ = Position{line, end};
  desiredX_ = -1;

  const MemoLineLayout::Point start = layout.pointOf(first);
  const Row row{line, start.row};
  if (!rowInView(row)) {
    // A found place shows with what comes before and after it.
    Row top = row;
    // Half a page goes above the found row: a page of 21 leaves ten rows there. The loop stops
    // early at the text's start.
    for (int above = (rowsPerPage() - 1) / 2; above > 0 && previousRow(top); --above) {
    }
    setTop(top);
    // Wrapped rows may be higher than the standard row the page was counted with, so the row can
    // still lie too low.
    if (!rowInView(row)) bringIntoView(row, start.x);
  }
  if (!wordWrap_) {
    noteWidth(line);
    const qreal width = viewportWidth();
    const qreal startX = start.x + kTextMargin;
    const qreal endX = layout.pointOf(end).x + kTextMargin;
    // A start out of view goes a third of the way in: at 4500 in a view of 300 the left edge
    // becomes 4400. If the start shows but the end does not, and both fit, the view moves just
    // enough: start 250 and end 400 give 400 + 2 - 300 = 102.
    if (startX < left_ || startX + kCaretWidth > left_ + width) {
      setLeft(startX - width / 3);
    } else if (endX > left_ + width && endX - startX < width) {
      setLeft(endX + kTextMargin - width);
    }
  }
  restartBlink();
}

bool TMemo::isSelectionOnScreen() const {
  if (!hasSelection()) return false;
  const Position start = std::min(anchor_, caret_);
  const MemoLineLayout::Point point = layoutOf(start.line).pointOf(start.byte);
  if (!rowInView(Row{start.line, point.row})) return false;
  if (wordWrap_) return true;
  const qreal x = point.x + kTextMargin - left_;
  return x >= 0 && x < viewportWidth();
}

// Shows the caret at once and starts the interval anew, so it stays visible while it is being
// moved. The flash time covers on and off together, hence the half: 1000 ms toggles every 500. A
// time of zero leaves the caret steady.
void TMemo::restartBlink() {
  caretOn_ = true;
  const int flashTime = QApplication::cursorFlashTime();
  if (hasFocus() && flashTime > 0) {
    blinkTimer_.start(flashTime / 2, this);
  } else {
    blinkTimer_.stop();
  }
  viewport()->update();
}

// Input --------------------------------------------------------------------

bool TMemo::event(QEvent* event) {
  // Qt sends this event before it tries shortcuts; accepting it makes the key arrive in
  // keyPressEvent() instead.
  if (event->type() == QEvent::ShortcutOverride) {
    // Keys the view answers itself are not the window's shortcuts.
    auto* key = static_cast<QKeyEvent*>(event);
    const bool own = key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll);
    // Qt's key codes from Key_Home to Key_PageDown are Home, End, the four arrows and the two page
    // keys. With Alt or Meta held they are left to the window.
    const bool moving =
        (key->modifiers() & ~(Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier)) ==
            Qt::NoModifier &&
        ((key->key() >= Qt::Key_Home && key->key() <= Qt::Key_PageDown));
    if (own || moving) {
      event->accept();
      return true;
    }
  }
  return QAbstractScrollArea::event(event);
}

void TMemo::moveVertically(int rows, bool keepAnchor, bool scrollToo) {
  const MemoLineLayout::Point point = layoutOf(caret_.line).pointOf(caret_.byte);
  // Taken on the first vertical step and kept for the following ones, so the caret returns to its
  // column after crossing a shorter line.
  if (desiredX_ < 0) desiredX_ = point.x;
  Row row{caret_.line, point.row};
  int moved = 0;
  for (; moved < rows && nextRow(row); ++moved) {
  }
  for (; moved > rows && previousRow(row); --moved) {
  }
  // Scrolls by the rows really moved, fewer than asked near the text's ends, and before the caret
  // moves, so the caret tends to keep its height in the view.
  if (scrollToo) scrollRows(moved);
  const Position to{row.line, layoutOf(row.line).positionAt(row.row, desiredX_)};
  moveCaret(to, keepAnchor, true);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
    return;
  }
  if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
    return;
  }
  const bool shift = event->modifiers() & Qt::ShiftModifier;
  const bool control = event->modifiers() & Qt::ControlModifier;
  const MemoLineLayout::Point point = layoutOf(caret_.line).pointOf(caret_.byte);
  switch (event->key()) {
    case Qt::Key_Left:
      if (control) {
        moveCaret(previousWord(caret_), shift);
      } else if (hasSelection() && !shift) {
        // Without Shift, Left collapses a selection to its start instead of stepping on; Right
        // collapses it to its end.
        moveCaret(std::min(anchor_, caret_), false);
      } else {
        moveCaret(previousPosition(caret_), shift);
      }
      return;
    case Qt::Key_Right:
      if (control) {
        moveCaret(nextWord(caret_), shift);
      } else if (hasSelection() && !shift) {
        moveCaret(std::max(anchor_, caret_), false);
      } else {
        moveCaret(nextPosition(caret_), shift);
      }
      return;
    case Qt::Key_Up:
      moveVertically(-1, shift, false);
      return;
    case Qt::Key_Down:
      moveVertically(1, shift, false);
      return;
    case Qt::Key_PageUp:
      moveVertically(-wholeRowsInView(), shift, true);
      return;
    case Qt::Key_PageDown:
      moveVertically(wholeRowsInView(), shift, true);
      return;
    // Home and End work on the row on screen, not the whole line, when the line is wrapped; with
    // Control they go to the text's start and end.
    case Qt::Key_Home:
      moveCaret(
          control ? Position{} : Position{caret_.line, layoutOf(caret_.line).rowStart(point.row)},
          shift);
      return;
    case Qt::Key_End:
      moveCaret(
          control ? textEnd() : Position{caret_.line, layoutOf(caret_.line).rowEnd(point.row)},
          shift);
      return;
    default:
      event->ignore();
  }
}

void TMemo::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    event->ignore();
    return;
  }
  lastMousePoint_ = event->position().toPoint();
  selecting_ = true;
  moveCaret(positionAt(lastMousePoint_), event->modifiers() & Qt::ShiftModifier);
}

void TMemo::mouseMoveEvent(QMouseEvent* event) {
  if (!selecting_ || !(event->buttons() & Qt::LeftButton)) return;
  lastMousePoint_ = event->position().toPoint();
  if (viewport()->rect().contains(lastMousePoint_)) {
    autoScrollTimer_.stop();
  } else if (!autoScrollTimer_.isActive()) {
    // A mouse held still outside the view sends no more moves, so a timer carries the scrolling on
    // until it comes back or the button is released.
    autoScrollTimer_.start(kAutoScrollInterval, this);
  }
  moveCaret(positionAt(lastMousePoint_), true);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || !selecting_) return;
  selecting_ = false;
  autoScrollTimer_.stop();
  copyToSelectionClipboard();
}

// In "foo, bar" a double click at byte 1 selects bytes 0 to 3, and one on the comma selects just
// the comma. At the line's end nothing is selected.
void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Position at = positionAt(event->position().toPoint());
  const LineDecoding& decoding = layoutOf(at.line).decoding();
  const std::string_view bytes = decoding.bytes();
  std::size_t first = at.byte;
  std::size_t end = at.byte;
  if (end < bytes.size() && isWordByte(bytes[end])) {
    while (first > 0 && isWordByte(bytes[first - 1])) --first;
    while (end < bytes.size() && isWordByte(bytes[end])) ++end;
  } else if (end < bytes.size()) {
    end = decoding.nextBoundary(end);
  }
  anchor_ = Position{at.line, decoding.floorBoundary(first)};
  moveCaret(Position{at.line, decoding.ceilBoundary(end)}, true);
  copyToSelectionClipboard();
}

void TMemo::autoScroll() {
  const QRect area = viewport()->rect();
  if (lastMousePoint_.y() < area.top()) scrollRows(-1);
  if (lastMousePoint_.y() > area.bottom()) scrollRows(1);
  if (!wordWrap_ && lastMousePoint_.x() < area.left()) setLeft(left_ - kHorizontalStep);
  if (!wordWrap_ && lastMousePoint_.x() > area.right()) setLeft(left_ + kHorizontalStep);
  // The point is pulled back inside after scrolling, so the selection extends to the row or column
  // that has just come into view at the edge.
  const QPoint inside(std::clamp(lastMousePoint_.x(), area.left(), area.right()),
                      std::clamp(lastMousePoint_.y(), area.top(), area.bottom()));
  moveCaret(positionAt(inside), true);
}

void TMemo::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (delta.y() != 0) {
    // Fine wheels send parts of a notch, which add up here: two deltas of 60 scroll once, and one
    // of 150 scrolls once and leaves 30. A positive delta means towards the text's start, hence
    // the minus below.
    wheelRemainder_ += delta.y();
    const int notches = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= notches * kWheelNotch;
    scrollRows(-notches * QApplication::wheelScrollLines());
  }
  if (delta.x() != 0 && !wordWrap_) {
    setLeft(left_ -
            qreal(delta.x()) / kWheelNotch * QApplication::wheelScrollLines() * kHorizontalStep);
  }
  event->accept();
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // Looked up in the context of Qt's own text widgets, so that Qt's translations of these menu
  // texts apply.
  QAction* copyAction = menu.addAction(QCoreApplication::translate("QWidgetTextControl", "&Copy"),
                                       this, [this] { copy(); });
  copyAction->setShortcut(QKeySequence::Copy);
  copyAction->setEnabled(hasSelection());
  menu.addSeparator();
  QAction* selectAllAction =
      menu.addAction(QCoreApplication::translate("QWidgetTextControl", "Select All"), this,
                     [this] { selectAll(); });
  selectAllAction->setShortcut(QKeySequence::SelectAll);
  selectAllAction->setEnabled(!isEmpty());
  menu.exec(event->globalPos());
}

void TMemo::focusInEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusInEvent(event);
  restartBlink();
}

void TMemo::focusOutEvent(QFocusEvent* event) {
  QAbstractScrollArea::focusOutEvent(event);
  blinkTimer_.stop();
  caretOn_ = false;
  viewport()->update();
}

void TMemo::timerEvent(QTimerEvent* event) {
  if (event->timerId() == blinkTimer_.timerId()) {
    caretOn_ = !caretOn_;
    viewport()->update();
  } else if (event->timerId() == autoScrollTimer_.timerId()) {
    autoScroll();
  } else {
    QAbstractScrollArea::timerEvent(event);
  }
}

void TMemo::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  // A new height alone changes how far the view can scroll, so the layouts are kept; in wrap mode
  // a new width breaks the lines elsewhere, and they are made again.
  highestTop_.reset();
  if (wordWrap_ && look_.wrapWidth != wrapWidth()) {
    look_.wrapWidth = wrapWidth();
    forgetLayouts();
    top_.row = 0;
  }
  updateScrollBars();
}

void TMemo::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    updateLook();
    // The new font may wrap the top line into fewer rows, so its old row number may no longer
    // exist.
    top_.row = 0;
    updateScrollBars();
    viewport()->update();
  }
}

}  // namespace toolkit

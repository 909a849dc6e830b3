/*
 * Shows a text through a window of rows whose place is held by top_, the first row shown, and
 * left_, the pixels scrolled sideways. Keys, mouse and wheel change selection_, top_ or left_ and
 * ask for a repaint; paintEvent() then draws from that state, learns line widths from what it drew
 * and trims the layouts. The scroll bars follow top_ and left_, and settingScrollBars_ tells the
 * view's own changes to them from the user's. A change of text, font, wrapping or wrap width has
 * to drop the layouts before the scrolling state is worked out again.
 */
#include "toolkit/widgets/text_view/memo.h"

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

#include "toolkit/widgets/text_view/caret_moves.h"
#include "toolkit/widgets/text_view/key_moves.h"
#include "toolkit/widgets/text_view/memo_painting.h"
#include "toolkit/widgets/text_view/unwrapped_line.h"
#include "toolkit/widgets/text_view/word_bounds.h"

namespace toolkit {
namespace {

// The blank kept around the text inside the frame.
constexpr qreal kTextMargin = 2;
constexpr int kCaretWidth = 1;
// Pixels per step of the horizontal scroll bar's arrows and of the wheel.
constexpr int kHorizontalStep = 20;
// Milliseconds between the steps of a drag that has left the view.
constexpr int kAutoScrollInterval = 50;
// Qt reports wheel turns in eighths of a degree, so one 15-degree notch is 120.
constexpr int kWheelNotch = 120;
// The horizontal scroll bar's range stays within this many steps.
constexpr qreal kMostSteps = 1 << 30;

// Measured from a real one-letter layout with leading included, as the lines' own layouts are
// made, rather than from font metrics.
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
  updateLook();
  setWordWrap(true);
}

TMemo::~TMemo() = default;

// The old layouts go first: they were made with the old font and hold a reference to the look that
// setLook() replaces.
void TMemo::updateLook() {
  forgetLayouts();
  rows_.setLook(font(), palette().color(QPalette::PlaceholderText), wrapWidth());
  rowHeight_ = standardRowHeight(font());
}

void TMemo::setWordWrap(bool wrap) {
  rows_.setWraps(wrap);
  const Qt::ScrollBarPolicy bars = wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn;
  setHorizontalScrollBarPolicy(bars);
  setVerticalScrollBarPolicy(bars);
  forgetLayouts();
  // A row number within a line means nothing once the wrapping changes, so the view keeps its line
  // and goes to that line's first row.
  top_.row = 0;
  left_ = 0;
  updateScrollBars();
  viewport()->update();
}

void TMemo::setText(std::string_view bytes) {
  // The view cannot know how long the caller's bytes will live, so this overload copies them.
  showLines(std::make_shared<const std::string>(bytes));
}

void TMemo::setText(std::string&& bytes) {
  showLines(std::make_shared<const std::string>(std::move(bytes)));
}

void TMemo::setText(std::shared_ptr<const std::string> bytes) { showLines(std::move(bytes)); }

void TMemo::clear() { setText(std::string()); }

void TMemo::showLines(std::shared_ptr<const std::string> bytes) {
  // The layouts are built over the old bytes, so they are dropped before rows_ takes the new ones.
  forgetLayouts();
  rows_.assign(std::move(bytes));
  top_ = Row{};
  left_ = 0;
  // Positions in the old text may lie outside the new one, so the selection, the drag and its
  // timer all end here.
  selection_ = MemoSelection{};
  selecting_ = false;
  autoScrollTimer_.stop();
  updateScrollBars();
  if (!wordWrap() && isVisible()) {
    // The widths of the lines in view set the horizontal scroll bar before
    // the first paint, so that the scroll bars are drawn once.
    for (const ShownRow& row : shownRows()) noteWidth(row.line);
  }
  restartBlink();
  // Sent last, so that a slot reading the view back finds the new text, selection and scrolling in
  // place.
  emit textChanged();
}

int TMemo::wrapWidth() const {
  // Taken from the frame rather than the viewport. The margins are rounded up to whole pixels: 300
  // pixels inside the frame leave 296 for text.
  return contentsRect().width() - static_cast<int>(std::ceil(2 * kTextMargin));
}

void TMemo::forgetLayouts() {
  rows_.forgetLayouts();
  highestTop_.reset();
  widestWhole_ = 0;
  widthsInPieces_.clear();
}

void TMemo::trimLayouts() {
  const std::size_t page = static_cast<std::size_t>(rowsPerPage());
  const std::size_t from = top_.line > page ? top_.line - page : 0;
  rows_.trimLayouts(from, top_.line + 2 * page, selection_.caret.line);
}

// Rows ---------------------------------------------------------------------

qreal TMemo::topY() const { return top_ == Row{} ? kTextMargin : 0; }

// Less the margins, so it can be one below wholeRowsInView(): a height of 98 with rows of 16 gives
// 5 here and 6 there.
int TMemo::rowsPerPage() const {
  return std::max(1, static_cast<int>((viewport()->height() - 2 * kTextMargin) / rowHeight_));
}

int TMemo::wholeRowsInView() const {
  return std::max(1, static_cast<int>(viewport()->height() / rowHeight_));
}

qreal TMemo::viewportWidth() const { return viewport()->width(); }

// Walks down from the top row adding real row heights, and gives up at the view's bottom, so a row
// far below costs no more than one view. A row ending exactly at the bottom edge counts as in
// view.
bool TMemo::rowInView(Row row) const {
  if (row < top_) return false;
  const qreal height = viewport()->height();
  qreal y = topY();
  Row at = top_;
  for (;;) {
    const qreal rowBottom = y + rows_.rowHeight(at);
    if (at == row) return rowBottom <= height;
    if (rowBottom >= height || !rows_.nextRow(at)) return false;
    y = rowBottom;
  }
}

// Scrolling ----------------------------------------------------------------

TMemo::Row TMemo::highestTop() const {
  if (!wordWrap()) {
    const std::size_t page = static_cast<std::size_t>(rowsPerPage());
    return Row{rows_.lines().count() > page ? rows_.lines().count() - page : 0, 0};
  }
  // Found once for a text, a width and a height: it lays out the text's end.
  if (highestTop_) return *highestTop_;
  const qreal height = viewport()->height();
  Row top = rows_.lastRow();
  qreal used = rows_.rowHeight(top);
  // Climbs from the last row while the row above still fits. The text's first row needs its margin
  // as well: at height 97, six rows of 16 take 96, but the first would need 18, so the second row
  // becomes the highest top.
  for (;;) {
    Row above = top;
    if (!rows_.previousRow(above)) break;
    const qreal needed = rows_.rowHeight(above) + (above == Row{} ? kTextMargin : 0);
    if (used + needed > height) break;
    used += rows_.rowHeight(above);
    top = above;
  }
  highestTop_ = top;
  return top;
}

void TMemo::setTop(Row top) {
  top_ = std::min(top, highestTop());
  // Setting the bar calls scrollContentsBy() at once. The bar knows only lines and whole steps, so
  // top_ and left_ must not be read back from it here.
  settingScrollBars_ = true;
  verticalScrollBar()->setValue(static_cast<int>(top_.line));
  settingScrollBars_ = false;
  viewport()->update();
}

// Positive counts go down, negative ones up. Each loop ends early at the text's end or start, and
// setTop() then applies the lower limit.
void TMemo::scrollRows(int rows) {
  Row top = top_;
  for (; rows > 0 && rows_.nextRow(top); --rows) {
  }
  for (; rows < 0 && rows_.previousRow(top); ++rows) {
  }
  setTop(top);
}

qreal TMemo::widest() const {
  qreal widest = widestWhole_;
  for (const auto& [line, width] : widthsInPieces_) widest = std::max(widest, width);
  return widest;
}

qreal TMemo::maximumLeft() const {
  if (wordWrap()) return 0;
  // For example, a widest line of 996.5 pixels makes 1000 with the margins, so a view 300 wide
  // scrolls to 700 at most.
  return std::max<qreal>(0, std::floor(widest() + 2 * kTextMargin) - viewportWidth());
}

void TMemo::setLeft(qreal left) {
  // left_ keeps the exact pixel while the bar keeps a scaled step: at a scale of 3, a left_ of 100
  // sets the bar to 33, which would read back as 99.
  left_ = std::clamp<qreal>(std::round(left), 0, maximumLeft());
  settingScrollBars_ = true;
  horizontalScrollBar()->setValue(static_cast<int>(std::lround(left_ / horizontalScale_)));
  settingScrollBars_ = false;
  viewport()->update();
}

// Run after any change to the text, size, font or wrapping. The flag covers the ranges too, since
// a shrinking range moves the bar's value. A view at the text's start skips highestTop(), which
// for wrapped text would lay out the end of the text.
void TMemo::updateScrollBars() {
  settingScrollBars_ = true;
  QScrollBar* vertical = verticalScrollBar();
  const int page = rowsPerPage();
  const std::size_t lines = rows_.lines().count();
  if (wordWrap()) {
    // Counts lines, as counting wrapped rows would mean laying out the whole text. An empty text
    // is still one line, so the range never ends below zero.
    vertical->setRange(0, static_cast<int>(lines - 1));
  } else {
    vertical->setRange(0,
                       static_cast<int>(lines > static_cast<std::size_t>(page) ? lines - page : 0));
  }
  vertical->setPageStep(page);
  vertical->setSingleStep(1);
  // The text's first row is never too low; other rows may be after a resize.
  if (top_ != Row{}) top_ = std::min(top_, highestTop());
  vertical->setValue(static_cast<int>(top_.line));
  settingScrollBars_ = false;
  updateHorizontalRange();
}

void TMemo::updateHorizontalRange() {
  settingScrollBars_ = true;
  QScrollBar* horizontal = horizontalScrollBar();
  const qreal maximum = maximumLeft();
  // Up to kMostSteps pixels one step is one pixel. Three times as many give a scale of 3, which
  // keeps the range within an int.
  horizontalScale_ = std::max<qreal>(1, std::ceil(maximum / kMostSteps));
  horizontal->setRange(0, static_cast<int>(std::ceil(maximum / horizontalScale_)));
  horizontal->setPageStep(std::max(1, static_cast<int>(viewportWidth() / horizontalScale_)));
  horizontal->setSingleStep(std::max(1, static_cast<int>(kHorizontalStep / horizontalScale_)));
  // The range may have shrunk, because the view grew or an estimated width came down.
  left_ = std::min(left_, maximum);
  horizontal->setValue(static_cast<int>(std::lround(left_ / horizontalScale_)));
  settingScrollBars_ = false;
}

void TMemo::noteWidth(std::size_t line) {
  if (wordWrap()) return;
  MemoLineLayout& layout = rows_.layoutOf(line);
  const qreal before = widest();
  if (rows_.lines().line(line).size() <= UnwrappedLine::kPieceBytes) {
    widestWhole_ = std::max(widestWhole_, layout.width());
  } else {
    // Replaced rather than raised to a maximum: the width may be an estimate, and a later, better
    // one can be smaller.
    widthsInPieces_[line] = layout.width();
  }
  if (widest() != before) updateHorizontalRange();
}

// Called when a bar moves. The distances are ignored and the place is read from the bars
// themselves.
void TMemo::scrollContentsBy(int, int) {
  if (settingScrollBars_) return;
  const auto line = static_cast<std::size_t>(verticalScrollBar()->value());
  // An unchanged line leaves top_ alone; otherwise a view standing partway into a wrapped line
  // would jump to that line's first row.
  if (line != top_.line) top_ = std::min(Row{line, 0}, highestTop());
  if (!wordWrap()) left_ = horizontalScrollBar()->value() * horizontalScale_;
  viewport()->update();
}

void TMemo::bringIntoView(Row row, qreal x) {
  if (row < top_) {
    setTop(row);
  } else if (!rowInView(row)) {
    // The row becomes the lowest whole row.
    const qreal height = viewport()->height();
    Row top = row;
    qreal used = rows_.rowHeight(row);
    // Gathers the rows above for as long as they fit. A row taller than the view gathers none and
    // becomes the top itself.
    for (;;) {
      Row above = top;
      if (!rows_.previousRow(above)) break;
      const qreal rowAbove = rows_.rowHeight(above);
      if (used + rowAbove > height) break;
      used += rowAbove;
      top = above;
    }
    setTop(top);
  }
  if (wordWrap()) return;
  // Has to come before setLeft(), which limits left_ by the widths known so far and might stop
  // short of the caret.
  noteWidth(row.line);
  // As the platform's editors do: a caret out of view comes to the middle.
  const qreal caretX = x + kTextMargin;
  const qreal width = viewportWidth();
  // In a view 300 wide, a caret at 1000 that is out of view gives a left_ of 850.
  if (caretX < left_ || caretX + kCaretWidth > left_ + width) setLeft(caretX - width / 2);
}

// Painting -----------------------------------------------------------------

void TMemo::paintEvent(QPaintEvent* event) {
  MemoPainting painting;
  painting.top = top_;
  painting.topLeft = QPointF(kTextMargin - left_, topY());
  painting.height = viewport()->height();
  painting.clip = event->rect();
  painting.focused = hasFocus();
  painting.caretOn = caretOn_;
  QPainter painter(viewport());
  const std::vector<std::size_t> painted =
      paintRows(painter, palette(), rows_, selection_, painting);
  painter.end();
  // Drawing has laid the lines out, so their widths can be noted now. Trimming comes last; the
  // noted widths outlive the layouts.
  notePaintedWidths(painted);
  trimLayouts();
}

void TMemo::notePaintedWidths(const std::vector<std::size_t>& painted) {
  if (wordWrap()) return;
  for (const std::size_t line : painted) noteWidth(line);
  // Measuring whole lines waits until the view is within one width of the end. With a widest line
  // of 1996 and a view of 300, the range ends at 1700 and measuring starts at a left_ of 1400.
  if (left_ + 2 * viewportWidth() < widest() + 2 * kTextMargin) return;
  for (const std::size_t line : painted) {
    MemoLineLayout& layout = rows_.layoutOf(line);
    if (layout.widthKnown()) continue;
    layout.measureAll();
    noteWidth(line);
  }
}

std::vector<TMemo::ShownRow> TMemo::shownRows() {
  std::vector<ShownRow> shown;
  const qreal height = viewport()->height();
  qreal y = topY();
  Row row = top_;
  for (;;) {
    MemoLineLayout& layout = rows_.layoutOf(row.line);
    ShownRow entry{row.line, layout.rowStart(row.row), rows_.lines().line(row.line).size()};
    // Asking for one row beyond the next one's index tells whether a next row exists. If none
    // does, the entry keeps the line's size as its end, even where the line is shown cut short.
    if (layout.ensureRows(row.row + 2) > row.row + 1) entry.end = layout.rowStart(row.row + 1);
    y += rows_.rowHeight(row);
    entry.whole = y <= height;
    shown.push_back(entry);
    if (y >= height || !rows_.nextRow(row)) break;
  }
  return shown;
}

// Selection and caret ------------------------------------------------------

TMemo::Position TMemo::positionAt(QPoint point) const {
  const qreal height = viewport()->height();
  qreal y = topY();
  Row row = top_;
  for (;;) {
    const qreal rowBottom = y + rows_.rowHeight(row);
    // A point above the view gets the top row, and one below it the last row that shows.
    if (point.y() < rowBottom || rowBottom >= height) break;
    Row next = row;
    if (!rows_.nextRow(next)) break;
    y = rowBottom;
    row = next;
  }
  // Undoes the shift that paintEvent() gives the text.
  const qreal x = point.x() - kTextMargin + left_;
  return Position{row.line, rows_.layoutOf(row.line).positionAt(row.row, x)};
}

void TMemo::moveCaret(Position to, bool keepAnchor, qreal keptX) {
  selection_.moveCaret(to, keepAnchor, keptX);
  const MemoLineLayout::Point point = rows_.layoutOf(to.line).pointOf(to.byte);
  bringIntoView(Row{to.line, point.row}, point.x);
  // Also asks for the repaint, so a changed selection shows even when nothing scrolled.
  restartBlink();
}

QString TMemo::toPlainText() const { return rows_.shownText(Position{}, rows_.textEnd()); }

QString TMemo::selectedText() const {
  if (!hasSelection()) return {};
  return rows_.shownText(selection_.from(), selection_.to());
}

void TMemo::selectAll() {
  // The view does not scroll to the caret here, unlike after moveCaret().
  selection_.select(Position{}, rows_.textEnd());
  restartBlink();
}

void TMemo::copy() {
  // With nothing selected the clipboard keeps what it has.
  if (hasSelection()) QApplication::clipboard()->setText(selectedText());
}

void TMemo::copyToSelectionClipboard() {
  QClipboard* clipboard = QApplication::clipboard();
  // Only some platforms, such as X11, have this second clipboard, which is pasted with the middle
  // button.
  if (hasSelection() && clipboard->supportsSelection()) {
    clipboard->setText(selectedText(), QClipboard::Selection);
  }
}

void TMemo::selectLineBytes(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  line = std::min(line, rows_.lines().count() - 1);
  MemoLineLayout& layout = rows_.layoutOf(line);
  const LineDecoding& decoding = layout.decoding();
  const std::size_t first = decoding.floorBoundary(firstByte);
  // An end before the start becomes an empty request at firstByte. If one character takes bytes 3
  // and 4, a request for [3, 4) selects [3, 5).
  const std::size_t end = decoding.ceilBoundary(std::max(firstByte, endByte));
  selection_.select(Position{line, first}, Position{line, end});

  const MemoLineLayout::Point start = layout.pointOf(first);
  const Row row{line, start.row};
  if (!rowInView(row)) {
    // A found place shows with what comes before and after it.
    Row top = row;
    // A page of 30 rows puts 14 rows above the found one, fewer near the text's start.
    for (int above = (rowsPerPage() - 1) / 2; above > 0 && rows_.previousRow(top); --above) {
    }
    setTop(top);
    // Rows taller than the standard height can still push the found row out at the bottom.
    if (!rowInView(row)) bringIntoView(row, start.x);
  }
  if (!wordWrap()) {
    noteWidth(line);
    const qreal width = viewportWidth();
    const qreal startX = start.x + kTextMargin;
    const qreal endX = layout.pointOf(end).x + kTextMargin;
    if (startX < left_ || startX + kCaretWidth > left_ + width) {
      // A third of the view stays free before the start: a start at 1000 in a view 300 wide gives
      // a left_ of 900.
      setLeft(startX - width / 3);
    } else if (endX > left_ + width && endX - startX < width) {
      // The start is in view but the end is not. This scrolls only if both fit: with left_ at 0, a
      // span from 250 to 320 in a view of 300 gives 22, which leaves the start at 228.
      setLeft(endX + kTextMargin - width);
    }
  }
  restartBlink();
}

bool TMemo::isSelectionOnScreen() const {
  if (!hasSelection()) return false;
  const Position start = selection_.from();
  const MemoLineLayout::Point point = rows_.layoutOf(start.line).pointOf(start.byte);
  if (!rowInView(Row{start.line, point.row})) return false;
  if (wordWrap()) return true;
  const qreal x = point.x + kTextMargin - left_;
  return x >= 0 && x < viewportWidth();
}

// The caret starts a fresh, lit phase after each move, so it stays visible while it travels. The
// flash time covers on and off together, so each phase gets half; a time of zero or less leaves
// the caret lit without a timer.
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
  // Keys the view answers itself are not the window's shortcuts.
  if (event->type() == QEvent::ShortcutOverride &&
      takesBeforeShortcuts(*static_cast<QKeyEvent*>(event))) {
    // Accepting the override makes Qt deliver the key as an ordinary press, which keyPressEvent()
    // then handles.
    event->accept();
    return true;
  }
  return QAbstractScrollArea::event(event);
}

void TMemo::keyPressEvent(QKeyEvent* event) {
  if (event->matches(QKeySequence::Copy)) {
    copy();
  } else if (event->matches(QKeySequence::SelectAll)) {
    selectAll();
  } else if (const std::optional<KeyMove> move = keyMoveOf(event->key(), event->modifiers())) {
    makeMove(*move);
  } else {
    // Lets the parent widget have the key.
    event->ignore();
  }
}

void TMemo::makeMove(const KeyMove& move) {
  const CaretTarget target =
      caretTarget(move.move, move.extendsSelection, selection_, rows_, wholeRowsInView());
  // Scrolls before the caret moves; bringIntoView() alone would scroll just far enough to put the
  // caret's row at an edge.
  if (target.scrollsView) scrollRows(target.rowsMoved);
  moveCaret(target.to, move.extendsSelection, target.keptX);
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

void TMemo::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  const Position at = positionAt(event->position().toPoint());
  const WordSpan word = wordAround(rows_.layoutOf(at.line).decoding(), at.byte);
  // Sets the anchor at the word's start, then moves the caret to its end with the anchor kept,
  // which selects the word.
  selection_.anchor = Position{at.line, word.first};
  moveCaret(Position{at.line, word.end}, true);
  // The release after a double click finds selecting_ false and copies nothing, so the copy is
  // made here.
  copyToSelectionClipboard();
}

void TMemo::autoScroll() {
  const QRect area = viewport()->rect();
  if (lastMousePoint_.y() < area.top()) scrollRows(-1);
  if (lastMousePoint_.y() > area.bottom()) scrollRows(1);
  if (!wordWrap() && lastMousePoint_.x() < area.left()) setLeft(left_ - kHorizontalStep);
  if (!wordWrap() && lastMousePoint_.x() > area.right()) setLeft(left_ + kHorizontalStep);
  // The point is pulled back to the view's edge after scrolling. An x outside could pick a place
  // out of view, and bringIntoView() would then centre on it instead of moving by a step.
  const QPoint inside(std::clamp(lastMousePoint_.x(), area.left(), area.right()),
                      std::clamp(lastMousePoint_.y(), area.top(), area.bottom()));
  moveCaret(positionAt(inside), true);
}

void TMemo::wheelEvent(QWheelEvent* event) {
  const QPoint delta = event->angleDelta();
  if (delta.y() != 0) {
    // Fine-grained devices send parts of a notch, so the rest is carried over: three deltas of 50
    // make one notch and leave 30. Division rounds toward zero, so the rest keeps its sign when
    // turning the other way.
    wheelRemainder_ += delta.y();
    const int notches = wheelRemainder_ / kWheelNotch;
    wheelRemainder_ -= notches * kWheelNotch;
    scrollRows(-notches * QApplication::wheelScrollLines());
  }
  if (delta.x() != 0 && !wordWrap()) {
    // Sideways even part of a notch counts at once: a delta of 60 with 3 lines per notch moves 30
    // pixels.
    setLeft(left_ -
            qreal(delta.x()) / kWheelNotch * QApplication::wheelScrollLines() * kHorizontalStep);
  }
  // Accepted even at the text's ends, so the parent does not start to scroll there.
  event->accept();
}

void TMemo::contextMenuEvent(QContextMenuEvent* event) {
  QMenu menu(this);
  // Borrows the context of Qt's own text widgets, so the entries appear in Qt's translations.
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
  // Both timers report here and are told apart by id. Each keeps firing until stopped, so
  // autoScroll() repeats while the pointer is held outside the view.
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
  // The height alone decides how many rows fill the view, so this is dropped even when the width
  // stays the same.
  highestTop_.reset();
  // Laying out again is needed only for a new wrap width; a change of height keeps the layouts.
  if (wordWrap() && rows_.wrapWidth() != wrapWidth()) {
    forgetLayouts();
    rows_.setWrapWidth(wrapWidth());
    top_.row = 0;
  }
  updateScrollBars();
}

void TMemo::changeEvent(QEvent* event) {
  QAbstractScrollArea::changeEvent(event);
  if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange) {
    updateLook();
    // The new font may wrap the top line into other rows, so the view returns to that line's first
    // row.
    top_.row = 0;
    updateScrollBars();
    viewport()->update();
  }
}

}  // namespace toolkit

#pragma once

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QString>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "toolkit/widgets/text_view/line_decoding.h"
#include "toolkit/widgets/text_view/memo_rows.h"
#include "toolkit/widgets/text_view/memo_selection.h"

namespace toolkit {

struct KeyMove;

// A read-only multi-line text view. With word wrap (the default) it wraps
// long lines at its width and shows no scroll bars; without, it never wraps
// and shows both scroll bars. Its text can be selected and copied with the
// mouse and the keyboard. It only shows text: the line model that the
// programs work on lives with them.
//
// It keeps the text as bytes and lines, and lays out, decodes and paints only
// the lines in view, so that neither the size of the text nor the length of
// a line makes it slow: each line is shown through displayText(). A wrapped
// line longer than WrappedLine::kWrappedLineLimit bytes shows that much and a
// mark that it goes on; a line that does not wrap is shown whole.
//
// The widget ties together the rows its text is laid out in (MemoRows), the
// caret and selection (MemoSelection), the keys' moves (keyMoveOf,
// caretTarget) and the painting (paintRows); it keeps the scrolling, the
// mouse and the caret's blink itself.
class TMemo : public QAbstractScrollArea {
  Q_OBJECT

 public:
  explicit TMemo(QWidget* parent = nullptr);
  ~TMemo() override;

  void setWordWrap(bool wrap);
  bool wordWrap() const { return rows_.wraps(); }
  bool isReadOnly() const { return true; }

  // Shows the bytes; CR LF, lone CR and lone LF each break a line. Replaces
  // the whole content at once. The text is taken over without a copy when it
  // is handed over, or shared with its owner, who must not change it while it
  // is shown.
  void setText(std::string_view bytes);
  void setText(std::string&& bytes);
  void setText(std::shared_ptr<const std::string> bytes);
  void setText(const char* bytes) { setText(std::string_view(bytes)); }
  void clear();
  bool isEmpty() const { return rows_.lines().empty(); }

  // How many pixels of text fit on one line when wrapping: the width inside
  // the frame less the text's margins. A line wraps when its advance in
  // fractional pixels (QFontMetricsF) is greater; it breaks after the last
  // blank that fits, or anywhere in a word longer than a line.
  int wrapWidth() const;

  // The number of lines as setText() splits them (an empty text is one
  // empty line).
  std::size_t lineCount() const { return rows_.lines().count(); }
  // The whole text as shown, lines joined by "\n".
  QString toPlainText() const;

  // A place in the text: a line and a byte offset in it that starts a
  // character (or is the line's end).
  using Position = MemoPosition;
  // Selects the bytes [firstByte, endByte) of the text's own line `line`
  // (0-based, lines as setText splits them; offsets within that line's bytes,
  // snapped outward to whole decoded characters) and scrolls so the
  // selection's start is on screen, horizontally too (a hit at column 4,500
  // of a long line is shown).
  void selectLineBytes(std::size_t line, std::size_t firstByte, std::size_t endByte);
  // The selected text as shown (decoded), lines joined by "\n"; empty when
  // nothing is selected.
  QString selectedText() const;
  // Whether the selection's start is inside the visible area.
  bool isSelectionOnScreen() const;
  // Where the selection (or, without one, the caret) begins.
  Position selectionStart() const { return selection_.from(); }
  void selectAll();
  // Puts the selected text on the clipboard.
  void copy();

  // One row on screen: its line and the bytes of the line it shows, and
  // whether it is wholly in view.
  struct ShownRow {
    std::size_t line = 0;
    std::size_t first = 0;
    std::size_t end = 0;
    bool whole = true;
    bool operator==(const ShownRow&) const = default;
  };
  // The rows in view, top to bottom, partly visible ones included.
  std::vector<ShownRow> shownRows();
  // What the view has decoded, laid out and painted since the text was set
  // (or the count was reset).
  const MemoWork& work() const { return rows_.work(); }
  void resetWork() { rows_.resetWork(); }

 signals:
  // The text was replaced or cleared.
  void textChanged();

 protected:
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void scrollContentsBy(int dx, int dy) override;
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  using Row = MemoRow;

  void showLines(std::shared_ptr<const std::string> bytes);
  // Takes the font and colours, which every layout is made with.
  void updateLook();
  // Forgets the layouts and what was learnt from them.
  void forgetLayouts();
  // Keeps the layouts of the lines in view (and a few around them) only.
  void trimLayouts();
  // The y of the top row: the text's margin above the text's first row only.
  qreal topY() const;
  // The rows that fit the view's height inside the text's margins: the
  // vertical scroll bar's page (at least one).
  int rowsPerPage() const;
  // The rows that fit the view's height whole: what paging moves by.
  int wholeRowsInView() const;
  qreal viewportWidth() const;

  // Scrolling. The top row is kept between the text's start and the highest
  // row that still fills the view.
  Row highestTop() const;
  void setTop(Row top);
  void scrollRows(int rows);
  void setLeft(qreal left);
  void updateScrollBars();
  void updateHorizontalRange();
  qreal widest() const;
  qreal maximumLeft() const;
  // Takes a line's width (as far as it is known) into the horizontal range.
  void noteWidth(std::size_t line);
  // Measures the lines just painted whole when the view nears the end of
  // the horizontal range, so that their ends can be reached.
  void notePaintedWidths(const std::vector<std::size_t>& painted);
  // Scrolls as little as needed for the row and the x to be in view.
  void bringIntoView(Row row, qreal x);
  // Whether a row is wholly inside the view's height.
  bool rowInView(Row row) const;

  // Selection and caret.
  Position positionAt(QPoint point) const;
  // Moves the caret (and the selection's anchor too unless kept), keeps
  // `keptX` for moves by rows, and brings the caret into view.
  void moveCaret(Position to, bool keepAnchor, qreal keptX = -1);
  void makeMove(const KeyMove& move);
  bool hasSelection() const { return !selection_.empty(); }
  void restartBlink();
  void copyToSelectionClipboard();
  void autoScroll();

  MemoRows rows_;
  qreal rowHeight_ = 1;  // a row of the view's font

  Row top_;
  mutable std::optional<Row> highestTop_;
  qreal left_ = 0;
  // The horizontal scroll bar counts in steps of this many pixels, so that
  // the widest line still fits its range.
  qreal horizontalScale_ = 1;
  // How wide the widest line seen so far is: lines laid out whole, and the
  // lines measured in pieces by line number (their widths may be estimates).
  qreal widestWhole_ = 0;
  std::unordered_map<std::size_t, qreal> widthsInPieces_;
  bool settingScrollBars_ = false;

  MemoSelection selection_;
  bool caretOn_ = false;
  QBasicTimer blinkTimer_;
  bool selecting_ = false;  // a mouse button is down
  QPoint lastMousePoint_;
  QBasicTimer autoScrollTimer_;
  int wheelRemainder_ = 0;
};

}  // namespace toolkit

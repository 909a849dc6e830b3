#pragma once

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QTextLayout>
#include <cstddef>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "toolkit/widgets/text_view/line_decoding.h"

class QPainter;

namespace toolkit {

// The selected part of one line, in bytes of the line.
struct LineSelection {
  std::size_t first = 0;
  std::size_t end = 0;
  bool breakSelected = false;  // the selection goes on past the line's end
  bool empty() const { return first >= end && !breakSelected; }
};

// What a line needs to be drawn: the selection and caret are the line's own,
// the rest is the view's.
struct LineDrawing {
  LineSelection selection;
  std::optional<std::size_t> caret;  // byte before which the caret stands
  QBrush highlight;
  QBrush highlightedText;
};

// What every line of one view is laid out with.
struct MemoLook {
  QFont font;
  qreal wrapWidth = 0;  // the width wrapped rows may take
  qreal tabStop = 80;
  QColor markColor;  // the mark after a line that is shown cut short
  MemoWork* work = nullptr;
};

// One line of a text view, laid out for showing as rows (display lines):
// only as far as it is asked, so that an enormous line costs what is shown
// of it. Positions are byte offsets into the line that start characters; x
// is measured from the line's left edge.
class MemoLineLayout {
 public:
  virtual ~MemoLineLayout() = default;

  const LineDecoding& decoding() const { return decoding_; }

  // Lays out rows until at least `rows` exist or the line is done, and
  // returns how many exist.
  virtual int ensureRows(int rows) = 0;
  // The number of rows of the whole line (lays all of them out).
  int rowCount() { return ensureRows(std::numeric_limits<int>::max()); }
  // How far a row that ensureRows() has made reaches down to the next: the
  // next row of the line, or for the line's last row the next line.
  virtual qreal rowHeight(int row) = 0;

  // Draws rows [firstRow, lastRow], firstRow's top left corner at `origin`,
  // as far as they reach into `clip`.
  virtual void draw(QPainter& painter, QPointF origin, int firstRow, int lastRow,
                    const QRectF& clip, const LineDrawing& drawing) = 0;

  // The position nearest to x in a row.
  virtual std::size_t positionAt(int row, qreal x) = 0;
  struct Point {
    int row = 0;
    qreal x = 0;
  };
  // Where the caret before `position` stands.
  virtual Point pointOf(std::size_t position) = 0;
  // The first and the end position shown in a row.
  virtual std::size_t rowStart(int row) = 0;
  virtual std::size_t rowEnd(int row) = 0;

  // The line's width as far as it is known (rows that do not wrap).
  virtual qreal width() = 0;
  // Whether width() is the true width, not an estimate.
  virtual bool widthKnown() const = 0;
  // Measures the whole line, so that width() is known.
  virtual void measureAll() = 0;

 protected:
  MemoLineLayout(std::string_view line, const MemoLook& look)
      : decoding_(line, *look.work), look_(look) {}

  // How far below a row of a line its next row starts.
  static qreal rowAdvance(const QTextLine& row);
  // A text layout of one stretch of the line (with formats for parts of it),
  // its lines made: wrapped at the view's width or one unbounded line.
  std::unique_ptr<QTextLayout> makeLayout(
      const QString& text, bool wrap, const QList<QTextLayout::FormatRange>& formats = {}) const;
  // The selection and the caret of `drawing` within one laid-out stretch
  // (`shown` characters of it are the stretch's text; the rest is a mark);
  // `last` when the stretch ends the line.
  QList<QTextLayout::FormatRange> selectionRanges(const DecodedStretch& stretch, int shown,
                                                  int layoutLength, bool last,
                                                  const LineDrawing& drawing) const;

  LineDecoding decoding_;
  const MemoLook& look_;
};

}  // namespace toolkit

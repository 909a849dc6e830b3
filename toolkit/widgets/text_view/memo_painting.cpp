/*
 * Walks down the text from the view's top row, one line a round, until the view's height is filled
 * or the lines run out. Each round gets the line's layout from the rows, finds how many of its
 * rows fit, and has them drawn in one call if they meet the clip. Colours are chosen once;
 * selection and caret are set per line.
 */
#include "toolkit/widgets/text_view/memo_painting.h"

#include <QPainter>

namespace toolkit {

std::vector<std::size_t> paintRows(QPainter& painter, const QPalette& palette, const MemoRows& rows,
                                   const MemoSelection& selection, const MemoPainting& painting) {
  painter.setPen(palette.color(QPalette::Text));
  const QPalette::ColorGroup group = painting.focused ? QPalette::Active : QPalette::Inactive;
  LineDrawing common;
  common.highlight = palette.brush(group, QPalette::Highlight);
  common.highlightedText = palette.brush(group, QPalette::HighlightedText);

  const QRectF& clip = painting.clip;
  qreal y = painting.topLeft.y();
  MemoRow row = painting.top;
  std::vector<std::size_t> painted;
  for (;;) {
    MemoLineLayout& layout = rows.layoutOf(row.line);
    const int first = row.row;
    int last = first;
    layout.ensureRows(first + 1);
    qreal height = layout.rowHeight(first);
    // Asking for one row more tells whether it exists: with last at 0, an answer of 2 means row 1
    // is there. The height is tested first, so rows below the view are not asked for.
    while (y + height < painting.height && layout.ensureRows(last + 2) > last + 1) {
      ++last;
      height += layout.rowHeight(last);
    }
    if (y + height > clip.top() && y < clip.bottom()) {
      LineDrawing drawing = common;
      drawing.selection = selection.within(row.line);
      if (painting.focused && painting.caretOn && selection.caret.line == row.line) {
        drawing.caret = selection.caret.byte;
      }
      layout.draw(painter, QPointF(painting.topLeft.x(), y), first, last, clip, drawing);
    }
    painted.push_back(row.line);
    y += height;
    if (y >= painting.height || row.line + 1 >= rows.lines().count()) break;
    row = MemoRow{row.line + 1, 0};
  }
  return painted;
}

}  // namespace toolkit

#pragma once

#include <QPalette>
#include <QPointF>
#include <QRectF>
#include <cstddef>
#include <vector>

#include "toolkit/widgets/text_view/memo_rows.h"
#include "toolkit/widgets/text_view/memo_selection.h"

class QPainter;

namespace toolkit {

// Where one paint of a text view starts and what it shows.
struct MemoPainting {
  MemoRow top;           // the row at the view's top
  QPointF topLeft;       // where the top row's left edge stands in the view
  qreal height = 0;      // the view's height: no row starts below it
  QRectF clip;           // what needs painting
  bool focused = false;  // active colours, and a caret at all
  bool caretOn = false;  // the caret's blink is in its shown half
};

// Paints the rows of `rows` from `painting.top` down to the view's bottom,
// each line's rows in view in one go, with the selection highlighted in the
// palette's active or inactive colours and the caret where it stands. Lines
// outside the clip are passed over, not drawn. Returns the lines it passed,
// top to bottom, so that the view can learn their widths.
std::vector<std::size_t> paintRows(QPainter& painter, const QPalette& palette, const MemoRows& rows,
                                   const MemoSelection& selection, const MemoPainting& painting);

}  // namespace toolkit

#pragma once

#include <QtGlobal>
#include <algorithm>
#include <cstddef>

#include "toolkit/widgets/text_view/memo_line_layout.h"
#include "toolkit/widgets/text_view/memo_rows.h"

namespace toolkit {

// A text view's caret and selection: the selection runs from the anchor,
// where it began, to the caret, in either order; it is empty when the two
// stand together. Positions are taken as given: a caller hands in positions
// that start characters.
//
// Example: Shift+Right from {0, 0} leaves the anchor at {0, 0} and puts the
// caret at {0, 1}, so from() is {0, 0} and to() is {0, 1}; a plain Right
// then moves both.
struct MemoSelection {
  MemoPosition anchor;
  MemoPosition caret;
  // The x that moves by rows keep the caret at, so that passing a short row
  // does not pull it left; negative until such a move sets it.
  qreal desiredX = -1;

  bool empty() const { return anchor == caret; }
  MemoPosition from() const { return std::min(anchor, caret); }
  MemoPosition to() const { return std::max(anchor, caret); }

  // Puts the caret at `to`, the anchor too unless the selection is extended,
  // and keeps `keptX` as the x of moves by rows.
  void moveCaret(MemoPosition to, bool extend, qreal keptX = -1);
  // Selects from `first` to `end`, the caret at `end`.
  void select(MemoPosition first, MemoPosition end);

  // The selected part of one line: from the selection's start (or the line's
  // start) to its end (or past the line's end, break included).
  LineSelection within(std::size_t line) const;
};

}  // namespace toolkit

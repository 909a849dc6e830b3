#pragma once

#include <QtGlobal>

#include "toolkit/widgets/text_view/memo_rows.h"
#include "toolkit/widgets/text_view/memo_selection.h"

namespace toolkit {

// The ways the keyboard moves a text view's caret.
enum class CaretMove {
  kPreviousCharacter,
  kNextCharacter,
  kPreviousWord,
  kNextWord,
  kRowUp,
  kRowDown,
  kPageUp,
  kPageDown,
  kRowStart,
  kRowEnd,
  kTextStart,
  kTextEnd,
};

// Where a move takes the caret, and what else comes with it.
struct CaretTarget {
  MemoPosition to;
  // The x that moves by rows keep: the caret's x before the first of them
  // (negative after any other move).
  qreal keptX = -1;
  // Page moves scroll the view by as many rows as the caret went.
  bool scrollsView = false;
  int rowsMoved = 0;
};

// Where `move` takes the caret of `selection` over `rows`; a page is
// `pageRows` rows. It only finds the place: the caller moves the caret (and
// the view). Character moves cross line ends. A character move that does not
// extend the selection, made while one is shown, goes to the selection's
// start or end instead. Moves by rows stay at the top and bottom row of the
// text when they would go past it.
//
// Example: in "ab\ncd" with the caret at {0, 2}, kNextCharacter goes to
// {1, 0} and kPreviousWord to {0, 0}.
CaretTarget caretTarget(CaretMove move, bool extending, const MemoSelection& selection,
                        const MemoRows& rows, int pageRows);

}  // namespace toolkit

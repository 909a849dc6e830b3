/*
 * Each move is handed to a helper that reads the caret's line through MemoRows: as decoded
 * boundaries for moves by character and word, as laid-out rows and x positions for moves by row
 * and page. Nothing is changed here, so the keptX of one row move has to come back as the
 * selection's desiredX for the next one to hold the same x.
 */
#include "toolkit/widgets/text_view/caret_moves.h"

#include "toolkit/widgets/text_view/line_decoding.h"
#include "toolkit/widgets/text_view/word_bounds.h"

namespace toolkit {
namespace {

// A line break is one step whatever its bytes: in "ab\ncd", {0, 1} goes to {0, 2} and then to {1,
// 0}. The end of the text returns itself.
MemoPosition nextPosition(const MemoRows& rows, MemoPosition from) {
  const LineDecoding& decoding = rows.layoutOf(from.line).decoding();
  if (from.byte < decoding.size()) return MemoPosition{from.line, decoding.nextBoundary(from.byte)};
  if (from.line + 1 < rows.lines().count()) return MemoPosition{from.line + 1, 0};
  return from;
}

MemoPosition previousPosition(const MemoRows& rows, MemoPosition from) {
  if (from.byte > 0) {
    return MemoPosition{from.line, rows.layoutOf(from.line).decoding().previousBoundary(from.byte)};
  }
  if (from.line > 0) return rows.lineEnd(from.line - 1);
  return from;
}

// From a line's end this goes only to the start of the next line, even if that line begins with
// blanks.
MemoPosition nextWord(const MemoRows& rows, MemoPosition from) {
  const LineDecoding& decoding = rows.layoutOf(from.line).decoding();
  if (from.byte >= decoding.size()) return nextPosition(rows, from);
  return MemoPosition{from.line, nextWordStart(decoding, from.byte)};
}

MemoPosition previousWord(const MemoRows& rows, MemoPosition from) {
  if (from.byte == 0) return previousPosition(rows, from);
  return MemoPosition{from.line, previousWordStart(rows.layoutOf(from.line).decoding(), from.byte)};
}

// Down (or up, for a negative count) by rows, at the x the caret keeps.
CaretTarget byRows(int count, const MemoSelection& selection, const MemoRows& rows) {
  const MemoPosition caret = selection.caret;
  const MemoLineLayout::Point point = rows.layoutOf(caret.line).pointOf(caret.byte);
  CaretTarget target;
  // A negative desiredX means that no x is kept yet. Otherwise the kept one wins over the caret's
  // own, so that passing through a short row does not lose the column.
  target.keptX = selection.desiredX < 0 ? point.x : selection.desiredX;
  MemoRow row{caret.line, point.row};
  int moved = 0;
  // The sign of count lets only one of the two loops run. With a count of -3 and a single row
  // above, the second stops with moved at -1.
  for (; moved < count && rows.nextRow(row); ++moved) {
  }
  for (; moved > count && rows.previousRow(row); --moved) {
  }
  target.rowsMoved = moved;
  target.to = MemoPosition{row.line, rows.layoutOf(row.line).positionAt(row.row, target.keptX)};
  return target;
}

CaretTarget byPage(int count, const MemoSelection& selection, const MemoRows& rows) {
  CaretTarget target = byRows(count, selection, rows);
  target.scrollsView = true;
  return target;
}

// The start or end of the caret's row.
CaretTarget rowEdge(bool end, const MemoSelection& selection, const MemoRows& rows) {
  const MemoPosition caret = selection.caret;
  MemoLineLayout& layout = rows.layoutOf(caret.line);
  const int row = layout.pointOf(caret.byte).row;
  return CaretTarget{MemoPosition{caret.line, end ? layout.rowEnd(row) : layout.rowStart(row)}};
}

}  // namespace

CaretTarget caretTarget(CaretMove move, bool extending, const MemoSelection& selection,
                        const MemoRows& rows, int pageRows) {
  // Without Shift, a selection of bytes 1 to 4 in a line sends Left to 1 and Right to 4, whichever
  // end the caret is at. The other moves start from the caret.
  const bool collapses = !selection.empty() && !extending;
  switch (move) {
    case CaretMove::kPreviousCharacter:
      return {collapses ? selection.from() : previousPosition(rows, selection.caret)};
    case CaretMove::kNextCharacter:
      return {collapses ? selection.to() : nextPosition(rows, selection.caret)};
    case CaretMove::kPreviousWord:
      return {previousWord(rows, selection.caret)};
    case CaretMove::kNextWord:
      return {nextWord(rows, selection.caret)};
    case CaretMove::kRowUp:
      return byRows(-1, selection, rows);
    case CaretMove::kRowDown:
      return byRows(1, selection, rows);
    case CaretMove::kPageUp:
      return byPage(-pageRows, selection, rows);
    case CaretMove::kPageDown:
      return byPage(pageRows, selection, rows);
    case CaretMove::kRowStart:
      return rowEdge(false, selection, rows);
    case CaretMove::kRowEnd:
      return rowEdge(true, selection, rows);
    case CaretMove::kTextStart:
      return {MemoPosition{}};
    case CaretMove::kTextEnd:
      return {rows.textEnd()};
  }
  return {selection.caret};
}

}  // namespace toolkit

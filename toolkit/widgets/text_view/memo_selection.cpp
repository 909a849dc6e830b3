/*
 * Moves the two ends of a selection and cuts it into the part that falls on one line, working out
 * the ordered ends on each request.
 */
#include "toolkit/widgets/text_view/memo_selection.h"

#include <limits>

namespace toolkit {

void MemoSelection::moveCaret(MemoPosition to, bool extend, qreal keptX) {
  caret = to;
  if (!extend) anchor = to;
  desiredX = keptX;
}

void MemoSelection::select(MemoPosition first, MemoPosition end) {
  anchor = first;
  caret = end;
  desiredX = -1;
}

LineSelection MemoSelection::within(std::size_t line) const {
  const MemoPosition first = from();
  const MemoPosition last = to();
  if (first == last || line < first.line || line > last.line) return {};
  LineSelection selection;
  selection.first = line == first.line ? first.byte : 0;
  selection.end = line == last.line ? last.byte : std::numeric_limits<std::size_t>::max();
  selection.breakSelected = line < last.line;
  return selection;
}

}  // namespace toolkit

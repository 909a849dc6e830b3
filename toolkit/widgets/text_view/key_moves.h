#pragma once

#include <QKeyEvent>
#include <optional>

#include "toolkit/widgets/text_view/caret_moves.h"

namespace toolkit {

// A key that moves a text view's caret, read from the key table.
struct KeyMove {
  CaretMove move;
  bool extendsSelection = false;  // Shift was held
};

// The caret move a key makes, or none for a key the view leaves to the
// window. The arrows, Home, End, Page Up and Page Down move; Shift extends the
// selection; Control turns Left and Right into moves by words and Home and
// End into moves to the text's ends, and does nothing to the others. Any
// other modifier leaves the move as it is.
//
// Example: Ctrl+Shift+End is {CaretMove::kTextEnd, true}; Esc is none.
std::optional<KeyMove> keyMoveOf(int key, Qt::KeyboardModifiers modifiers);

// Whether the view answers a key itself before the window's shortcuts may
// take it: Copy, Select All, and the moving keys unless Alt or Meta is held.
bool takesBeforeShortcuts(const QKeyEvent& key);

}  // namespace toolkit

/*
 * One table pairs each moving key with its plain move and its move under Control, and both
 * functions rest on it, so a key added there is also claimed ahead of the window's shortcuts.
 */
#include "toolkit/widgets/text_view/key_moves.h"

#include <QKeySequence>
#include <array>

namespace toolkit {
namespace {

struct KeyTableEntry {
  Qt::Key key;
  CaretMove plain;
  CaretMove withControl;
};

// A row that names the same move twice is what makes Control do nothing for that key.
constexpr std::array kKeyTable = {
    KeyTableEntry{Qt::Key_Left, CaretMove::kPreviousCharacter, CaretMove::kPreviousWord},
    KeyTableEntry{Qt::Key_Right, CaretMove::kNextCharacter, CaretMove::kNextWord},
    KeyTableEntry{Qt::Key_Up, CaretMove::kRowUp, CaretMove::kRowUp},
    KeyTableEntry{Qt::Key_Down, CaretMove::kRowDown, CaretMove::kRowDown},
    KeyTableEntry{Qt::Key_PageUp, CaretMove::kPageUp, CaretMove::kPageUp},
    KeyTableEntry{Qt::Key_PageDown, CaretMove::kPageDown, CaretMove::kPageDown},
    KeyTableEntry{Qt::Key_Home, CaretMove::kRowStart, CaretMove::kTextStart},
    KeyTableEntry{Qt::Key_End, CaretMove::kRowEnd, CaretMove::kTextEnd},
};

}  // namespace

std::optional<KeyMove> keyMoveOf(int key, Qt::KeyboardModifiers modifiers) {
  for (const KeyTableEntry& entry : kKeyTable) {
    if (entry.key != key) continue;
    const bool control = modifiers.testFlag(Qt::ControlModifier);
    return KeyMove{control ? entry.withControl : entry.plain,
                   modifiers.testFlag(Qt::ShiftModifier)};
  }
  return std::nullopt;
}

bool takesBeforeShortcuts(const QKeyEvent& key) {
  if (key.matches(QKeySequence::Copy) || key.matches(QKeySequence::SelectAll)) return true;
  // keyMoveOf() ignores Alt and Meta, so they are ruled out here: Alt+Left leaves Alt after the
  // mask and is refused, while Shift+Left leaves nothing and is taken.
  const Qt::KeyboardModifiers moving = Qt::ShiftModifier | Qt::ControlModifier | Qt::KeypadModifier;
  return (key.modifiers() & ~moving) == Qt::NoModifier &&
         keyMoveOf(key.key(), key.modifiers()).has_value();
}

}  // namespace toolkit

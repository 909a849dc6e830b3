/*
 * Checks how keys turn into caret moves and which keys the view claims ahead of shortcuts.
 * keyMoveOf() is run over a product of keys and modifiers, then over keys that must give nothing;
 * takesBeforeShortcuts() is asked about ShortcutOverride events. The two answer differently:
 * Alt+Home makes a move yet is not taken before shortcuts, while Ctrl+C makes none and is taken.
 */
#include "toolkit/widgets/text_view/key_moves.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <optional>
#include <vector>

namespace toolkit {
namespace {

TEST(KeyMoves, EveryMovingKeyMakesItsMoveWhateverElseIsHeld) {
  struct Case {
    Qt::Key key;
    CaretMove plain;
    CaretMove withControl;
  };
  const std::vector<Case> cases = {
      {Qt::Key_Left, CaretMove::kPreviousCharacter, CaretMove::kPreviousWord},
      {Qt::Key_Right, CaretMove::kNextCharacter, CaretMove::kNextWord},
      {Qt::Key_Up, CaretMove::kRowUp, CaretMove::kRowUp},
      {Qt::Key_Down, CaretMove::kRowDown, CaretMove::kRowDown},
      {Qt::Key_PageUp, CaretMove::kPageUp, CaretMove::kPageUp},
      {Qt::Key_PageDown, CaretMove::kPageDown, CaretMove::kPageDown},
      {Qt::Key_Home, CaretMove::kRowStart, CaretMove::kTextStart},
      {Qt::Key_End, CaretMove::kRowEnd, CaretMove::kTextEnd},
  };
  // Alt, Meta and the keypad change no move.
  const std::vector<Qt::KeyboardModifiers> others = {Qt::NoModifier, Qt::AltModifier,
                                                     Qt::MetaModifier, Qt::KeypadModifier};
  // Eight keys, four other modifiers, and Control and Shift on or off give 128 combinations;
  // Control picks the move, and Shift changes nothing but extendsSelection.
  for (const Case& c : cases) {
    for (const Qt::KeyboardModifiers other : others) {
      for (const bool control : {false, true}) {
        for (const bool shift : {false, true}) {
          Qt::KeyboardModifiers modifiers = other;
          modifiers.setFlag(Qt::ControlModifier, control);
          modifiers.setFlag(Qt::ShiftModifier, shift);
          const std::optional<KeyMove> move = keyMoveOf(c.key, modifiers);
          // Stops the test on an empty optional, since the next lines read through it.
          ASSERT_TRUE(move.has_value()) << c.key << " " << modifiers;
          EXPECT_EQ(move->move, control ? c.withControl : c.plain) << c.key << " " << modifiers;
          EXPECT_EQ(move->extendsSelection, shift) << c.key << " " << modifiers;
        }
      }
    }
  }
}

TEST(KeyMoves, OtherKeysMakeNoMove) {
  for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_F1,
                        Qt::Key_A, Qt::Key_C, Qt::Key_Insert, Qt::Key_Delete, Qt::Key_Backspace,
                        Qt::Key_Space, Qt::Key_Clear}) {
    EXPECT_FALSE(keyMoveOf(key, Qt::NoModifier).has_value()) << key;
    EXPECT_FALSE(keyMoveOf(key, Qt::ControlModifier | Qt::ShiftModifier).has_value()) << key;
  }
}

TEST(KeyMoves, TheViewTakesItsOwnKeysBeforeTheWindowsShortcuts) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    bool taken;
  };
  // Alt or Meta leaves even a moving key to the window, whereas the keypad flag does not. A letter
  // needs Control, and of those tried with it A and C are taken and F is not.
  const std::vector<Case> cases = {
      {Qt::Key_C, Qt::ControlModifier, true},
      {Qt::Key_A, Qt::ControlModifier, true},
      {Qt::Key_Left, Qt::NoModifier, true},
      {Qt::Key_PageDown, Qt::KeypadModifier, true},
      {Qt::Key_End, Qt::ControlModifier | Qt::ShiftModifier, true},
      {Qt::Key_Home, Qt::AltModifier, false},
      {Qt::Key_Right, Qt::MetaModifier | Qt::ShiftModifier, false},
      {Qt::Key_Escape, Qt::NoModifier, false},
      {Qt::Key_Return, Qt::NoModifier, false},
      {Qt::Key_F, Qt::ControlModifier, false},
      {Qt::Key_A, Qt::NoModifier, false},
  };
  for (const Case& c : cases) {
    // Qt sends ShortcutOverride before it matches shortcuts; a widget that accepts it gets the key
    // as an ordinary press instead.
    const QKeyEvent key(QEvent::ShortcutOverride, c.key, c.modifiers);
    EXPECT_EQ(takesBeforeShortcuts(key), c.taken) << c.key << " " << c.modifiers;
  }
}

}  // namespace
}  // namespace toolkit

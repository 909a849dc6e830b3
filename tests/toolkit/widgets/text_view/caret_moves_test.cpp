/*
 * Pins down where caret moves end on a small unwrapped text, with positions given as a line and a
 * byte offset. A table covers moves by character, word and edge; a second test chains moves by
 * rows and pages. caretTarget() reports where the caret would go, and the selection changes only
 * when moveCaret() is given that target, so a chain needs both calls in turn.
 */
#include "toolkit/widgets/text_view/caret_moves.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "toolkit/widgets/text_view/memo_rows.h"
#include "toolkit/widgets/text_view/memo_selection.h"

namespace toolkit {
namespace {

// Three lines that do not wrap: a comma and blanks between words, an empty
// line, and UTF-8 letters of two bytes each ("Zażółć x").
struct Rows {
  Rows() {
    rows.setWraps(false);
    // The lines are 6, 0 and 12 bytes long. In the last, the four accented letters take bytes 2 to
    // 9, the blank byte 10 and x byte 11.
    rows.assign(
        std::make_shared<const std::string>("ab, cd\n\nZa\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 x"));
  }
  MemoRows rows;
};

TEST(CaretMoves, CharacterWordAndEdgeMovesCrossLinesAndKeepToCharacters) {
  struct Case {
    const char* name;
    CaretMove move;
    bool extending;
    MemoPosition anchor, caret, to;
  };
  // With a selection, a plain character move goes to its end on that side, so anchor 1 and caret 4
  // give 1 to the left; a word move sets out from the caret, so caret 0 gives 4, past the comma
  // and the blank.
  const std::vector<Case> cases = {
      {"right at a line's end", CaretMove::kNextCharacter, false, {0, 6}, {0, 6}, {1, 0}},
      {"left at a line's start", CaretMove::kPreviousCharacter, false, {1, 0}, {1, 0}, {0, 6}},
      {"left at the text's start", CaretMove::kPreviousCharacter, false, {}, {}, {}},
      {"right at the text's end", CaretMove::kNextCharacter, false, {2, 12}, {2, 12}, {2, 12}},
      {"right over a UTF-8 letter", CaretMove::kNextCharacter, false, {2, 2}, {2, 2}, {2, 4}},
      {"left over a UTF-8 letter", CaretMove::kPreviousCharacter, false, {2, 6}, {2, 6}, {2, 4}},
      {"left collapses to the start", CaretMove::kPreviousCharacter, false, {0, 1}, {0, 4}, {0, 1}},
      {"right collapses to the end", CaretMove::kNextCharacter, false, {0, 4}, {0, 1}, {0, 4}},
      {"shift+right extends", CaretMove::kNextCharacter, true, {0, 1}, {0, 4}, {0, 5}},
      {"shift+left extends", CaretMove::kPreviousCharacter, true, {0, 1}, {0, 4}, {0, 3}},
      {"word right, selection or not", CaretMove::kNextWord, false, {0, 6}, {0, 0}, {0, 4}},
      {"word right at a line's end", CaretMove::kNextWord, false, {0, 6}, {0, 6}, {1, 0}},
      {"word right over UTF-8", CaretMove::kNextWord, false, {2, 0}, {2, 0}, {2, 11}},
      {"word left", CaretMove::kPreviousWord, false, {0, 6}, {0, 6}, {0, 4}},
      {"word left to the line before", CaretMove::kPreviousWord, false, {2, 0}, {2, 0}, {1, 0}},
      {"row start", CaretMove::kRowStart, true, {0, 3}, {0, 3}, {0, 0}},
      {"row end", CaretMove::kRowEnd, false, {2, 2}, {2, 2}, {2, 12}},
      {"text start", CaretMove::kTextStart, false, {2, 5}, {2, 5}, {0, 0}},
      {"text end", CaretMove::kTextEnd, true, {0, 1}, {0, 1}, {2, 12}},
  };
  Rows rows;
  for (const Case& c : cases) {
    MemoSelection selection;
    selection.anchor = c.anchor;
    selection.caret = c.caret;
    selection.desiredX = 50;
    const CaretTarget target = caretTarget(c.move, c.extending, selection, rows.rows, 10);
    EXPECT_EQ(target.to, c.to) << c.name << ": " << target.to.line << ", " << target.to.byte;
    EXPECT_LT(target.keptX, 0) << c.name;
    EXPECT_FALSE(target.scrollsView) << c.name;
  }
}

TEST(CaretMoves, MovesByRowsKeepTheCaretsXAndStopAtTheTextsEnds) {
  Rows rows;
  MemoSelection selection;
  selection.caret = selection.anchor = {0, 6};

  // Through the empty line and on, the caret keeps the x it started at.
  CaretTarget down = caretTarget(CaretMove::kRowDown, false, selection, rows.rows, 10);
  EXPECT_EQ(down.to, (MemoPosition{1, 0}));
  EXPECT_GT(down.keptX, 0);
  EXPECT_EQ(down.rowsMoved, 1);
  const qreal startX = down.keptX;
  // The kept x goes into the selection with the new position, as the empty line has no byte that
  // could recall the column.
  selection.moveCaret(down.to, false, down.keptX);
  down = caretTarget(CaretMove::kRowDown, false, selection, rows.rows, 10);
  EXPECT_EQ(down.to.line, 2U);
  EXPECT_GT(down.to.byte, 0U);
  EXPECT_EQ(down.keptX, startX);
  selection.moveCaret(down.to, false, down.keptX);
  EXPECT_EQ(caretTarget(CaretMove::kRowDown, false, selection, rows.rows, 10).rowsMoved, 0);

  // A page goes as far as there are rows, and scrolls the view as far.
  const CaretTarget pageUp = caretTarget(CaretMove::kPageUp, true, selection, rows.rows, 10);
  // Only two rows lie above the last one, and the kept x leads back to byte 6, where the caret set
  // out.
  EXPECT_EQ(pageUp.to, (MemoPosition{0, 6}));
  EXPECT_EQ(pageUp.rowsMoved, -2);
  EXPECT_TRUE(pageUp.scrollsView);
  // The page up was not applied, so the caret still stands in the last row and has nowhere lower
  // to go.
  EXPECT_EQ(caretTarget(CaretMove::kPageDown, true, selection, rows.rows, 10).rowsMoved, 0);
  EXPECT_FALSE(caretTarget(CaretMove::kRowUp, true, selection, rows.rows, 10).scrollsView);
}

}  // namespace
}  // namespace toolkit

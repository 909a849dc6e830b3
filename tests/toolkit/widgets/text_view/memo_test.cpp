/*
 * Drives the text view off screen: sets a text, sends keys, wheel and mouse events, then reads
 * back the shown rows, the selected text, the scroll bars or the painted pixels. View holds a memo
 * of fixed size and font and repeats key presses on it, while the text makers build inputs of up
 * to 1.5 million lines. Work counters bound how much is laid out and decoded, so that the cost
 * follows the rows in view and not the text's length. Three tests that depend on real glyph widths
 * or pixels end early where no fonts are found.
 */
#include "toolkit/widgets/text_view/memo.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QImage>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <string>

#include "testing/widgets/offscreen_fonts.h"
#include "toolkit/widgets/program_font.h"
#include "toolkit/widgets/text_view/wrapped_line.h"

namespace toolkit {
namespace {

QStringList linesOf(const TMemo& memo) { return memo.toPlainText().split(QLatin1Char('\n')); }

TEST(TMemo, EveryKindOfLineBreakBreaksALineAndBytesShowAsDisplayText) {
  TMemo memo;
  // LF followed by CR is two breaks, hence the empty fifth line; the byte b9 alone is not UTF-8,
  // so the last line falls to the 8-bit code page and shows as "eą".
  memo.setText("a\r\nb\rc\nd\n\re\xb9");
  EXPECT_EQ(linesOf(memo), (QStringList{"a", "b", "c", "d", "", QString::fromUtf8("e\xc4\x85")}));
  memo.setText("x\n\nz\xc4\x85");
  EXPECT_EQ(linesOf(memo), (QStringList{"x", "", QString::fromUtf8("z\xc4\x85")}));
  memo.clear();
  EXPECT_EQ(memo.toPlainText(), "");
  EXPECT_TRUE(memo.isEmpty());
  EXPECT_TRUE(memo.isReadOnly());
}

TEST(TMemo, WrappingHasNoScrollBarsAndNotWrappingHasBoth) {
  TMemo memo;
  EXPECT_TRUE(memo.wordWrap());
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  memo.setWordWrap(false);
  EXPECT_FALSE(memo.wordWrap());
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

int shownLines(TMemo& memo, std::size_t line) {
  int rows = 0;
  for (const TMemo::ShownRow& row : memo.shownRows()) rows += row.line == line ? 1 : 0;
  return rows;
}

TEST(TMemo, WrapsALineExactlyWhenItIsWiderThanTheWrapWidth) {
  TMemo memo;
  memo.setFont(programFont());
  memo.resize(417, 129);
  memo.show();
  const QFontMetricsF metrics(memo.font());
  // Grows while one more x still fits, so it ends as the widest run that does; a width equal to
  // wrapWidth() counts as fitting.
  QString fitting;
  while (metrics.horizontalAdvance(fitting + 'x') <= memo.wrapWidth()) fitting += 'x';
  memo.setText((fitting + "\n" + fitting + 'x').toStdString());

  EXPECT_EQ(shownLines(memo, 0), 1);
  EXPECT_EQ(shownLines(memo, 1), 2);
}

// A view of the size and font of Vesmor's views (wrapped) or Quillet's (not
// wrapped), shown off screen.
struct View {
  explicit View(bool wrap) {
    memo.setFont(programFont());
    memo.setWordWrap(wrap);
    memo.resize(wrap ? QSize(417, 129) : QSize(465, 113));
    memo.show();
  }
  // One paint of all that is in view, as the window's next update does.
  void paint() { memo.grab(); }
  void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, int times = 1) {
    for (int i = 0; i < times; ++i) QTest::keyClick(&memo, key, modifiers);
  }
  std::size_t firstLine() { return memo.shownRows().front().line; }
  // A row that is cut off does not count. Later rows overwrite earlier ones, so the last whole row
  // wins, and 0 comes back when none is whole.
  std::size_t lastWholeLine() {
    std::size_t line = 0;
    for (const auto& row : memo.shownRows()) line = row.whole ? row.line : line;
    return line;
  }
  TMemo memo;
};

std::string manyLines(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += "linia " + std::to_string(i) + " pliku\r\n";
  return text;
}

// Words without a line break, 10 million characters.
std::string enormousLine() {
  // The length so far goes into each word, so the text does not repeat: slowo 0, slowo 8, slowo
  // 16. The loop may overshoot, and resize() cuts the line to exactly 10 million.
  std::string line;
  while (line.size() < 10'000'000) line += "slowo " + std::to_string(line.size()) + ' ';
  line.resize(10'000'000);
  return line;
}

TEST(TMemo, ShowingAHugeTextLaysOutAndPaintsOnlyTheRowsInView) {
  const std::string many = manyLines(1'500'000);
  const std::string enormous = enormousLine();
  struct Case {
    const char* name;
    const std::string& text;
    bool wrap;
  };
  for (const Case& c : {Case{"1.5 M lines, wrapped", many, true}, Case{"1.5 M lines", many, false},
                        Case{"one 10 M-character line, wrapped", enormous, true},
                        Case{"one 10 M-character line", enormous, false}}) {
    SCOPED_TRACE(c.name);
    View view(c.wrap);
    view.memo.setText(c.text);
    view.paint();
    // Copied before shownRows() is called, so nothing that call may lay out is counted.
    const MemoWork work = view.memo.work();
    const std::size_t rows = view.memo.shownRows().size();
    EXPECT_LE(rows, 10U);
    EXPECT_EQ(work.paintedRows, rows);
    // A line in view is laid out and decoded in stretches of at most 8 KiB,
    // and what the first screen shows of an enormous line takes two.
    EXPECT_LE(work.layouts, rows + 2);
    const std::size_t stretch = 8192;
    // Two full stretches plus 40 characters a row: with 10 rows the bound is 16,384 + 400 =
    // 16,784, against 10 million characters in the enormous line.
    EXPECT_LE(work.laidOutCharacters, 2 * stretch + 40 * rows);
    EXPECT_LE(work.decodedBytes, 2 * stretch + 40 * rows);

    // The text's end: its last screenful is laid out (for a wrapped line all
    // that is shown of it), nothing between.
    view.memo.resetWork();
    view.key(Qt::Key_End, Qt::ControlModifier);
    view.paint();
    EXPECT_LE(view.memo.work().layouts, 2 * rows + WrappedLine::kWrappedLineLimit / 8192 + 2);
    EXPECT_LE(view.memo.work().laidOutCharacters, WrappedLine::kWrappedLineLimit + 80 * rows);
    EXPECT_EQ(view.memo.shownRows().back().line, view.memo.lineCount() - 1);
  }
}

TEST(TMemo, ScrollingShowsTheLinesItScrolledTo) {
  const std::string text = manyLines(1000);  // 1001 lines: the last is empty
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
    View view(wrap);
    view.memo.setText(text);
    EXPECT_EQ(view.firstLine(), 0U);
    view.key(Qt::Key_Down, Qt::NoModifier, 20);
    EXPECT_EQ(view.lastWholeLine(), 20U);
    view.key(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(view.lastWholeLine(), 1000U);
    const std::size_t wholeRows = 1000 - view.firstLine() + 1;
    view.key(Qt::Key_PageUp);
    EXPECT_EQ(view.lastWholeLine(), 1000U - wholeRows);
    view.key(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(view.firstLine(), 0U);
    view.key(Qt::Key_PageDown, Qt::NoModifier, 3);
    view.key(Qt::Key_PageUp, Qt::NoModifier, 3);
    EXPECT_EQ(view.firstLine(), 0U);

    QWheelEvent wheel(QPointF(50, 50), view.memo.mapToGlobal(QPointF(50, 50)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(view.memo.viewport(), &wheel);
    EXPECT_EQ(view.firstLine(), std::size_t(QApplication::wheelScrollLines()));
    if (!wrap) {
      view.memo.verticalScrollBar()->setValue(700);
      EXPECT_EQ(view.firstLine(), 700U);
    }
  }
}

TEST(TMemo, WrappedRowsFollowOneAnotherThroughEachLine) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  std::string text;
  std::vector<std::size_t> lengths;
  for (int i = 0; i < 40; ++i) {
    std::string line = std::to_string(i) + ":";
    for (int word = 0; word < 30 + i % 7; ++word) line += " slowo" + std::to_string(word);
    // Taken before the break is added, and the text is ASCII, so this is the byte offset where the
    // line's last row must end.
    lengths.push_back(line.size());
    text += line + "\n";
  }
  View view(true);
  view.memo.setText(text);
  for (int step = 0; step < 30; ++step) {
    const std::vector<TMemo::ShownRow> rows = view.memo.shownRows();
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
      ASSERT_LT(rows[i].first, rows[i].end);
      // Rows are half-open byte ranges: within a line the next begins where this one ends, and a
      // new line may begin only after the one before was shown to its full length.
      if (rows[i + 1].line == rows[i].line) {
        ASSERT_EQ(rows[i + 1].first, rows[i].end);
      } else {
        ASSERT_EQ(rows[i].end, lengths[rows[i].line]);
        ASSERT_EQ(rows[i + 1].line, rows[i].line + 1);
        ASSERT_EQ(rows[i + 1].first, 0U);
      }
    }
    view.key(Qt::Key_Down, Qt::NoModifier, 3);
  }
  // Shows that the 90 key presses did scroll; otherwise the loop could have checked the same rows
  // each time.
  EXPECT_GT(view.firstLine(), 10U);
}

// Each line shown, as the view decodes it: the 8-bit code page and UTF-8 by
// line, whatever the other lines hold.
const char kMixedText[] =
    "pierwsza linia\r\n"
    "Za\xbf\xf3\xb3\xe6 (1250)\r\n"
    "Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 (UTF-8)\r\n"
    "ostatnia";
const QStringList kMixedLines = {
    "pierwsza linia", QString::fromUtf8("Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 (1250)"),
    QString::fromUtf8("Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87 (UTF-8)"), "ostatnia"};

TEST(TMemo, KeyboardSelectionAndCopyGiveTheFileText) {
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
    View view(wrap);
    view.memo.setText(kMixedText);
    EXPECT_EQ(view.memo.selectedText(), "");
    view.key(Qt::Key_A, Qt::ControlModifier);
    view.key(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), kMixedLines.join('\n'));

    view.key(Qt::Key_Home, Qt::ControlModifier);
    view.key(Qt::Key_Down, Qt::ShiftModifier, 2);
    view.key(Qt::Key_End, Qt::ShiftModifier);
    EXPECT_EQ(view.memo.selectedText(), kMixedLines.mid(0, 3).join('\n'));
    view.key(Qt::Key_Left, Qt::ShiftModifier, 8);
    EXPECT_EQ(view.memo.selectedText(), kMixedLines.mid(0, 3).join('\n').chopped(8));

    // The same keys must work in both code pages: the four letters are bytes 2 to 6 in the 8-bit
    // line and 2 to 10 in the UTF-8 one.
    for (int line = 1; line <= 2; ++line) {
      view.key(Qt::Key_Home, Qt::ControlModifier);
      view.key(Qt::Key_Down, Qt::NoModifier, line);
      view.key(Qt::Key_Right, Qt::NoModifier, 2);
      view.key(Qt::Key_Right, Qt::ShiftModifier, 4);
      EXPECT_EQ(view.memo.selectedText(), QString::fromUtf8("\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87"));
      // The next word begins after the blank and the parenthesis, so the selection grows from four
      // to six characters.
      view.key(Qt::Key_Right, Qt::ShiftModifier | Qt::ControlModifier);
      EXPECT_EQ(view.memo.selectedText(), kMixedLines[line].mid(2, 6));  // to the next word
    }
  }
}

TEST(TMemo, DraggingTheMouseSelectsWhatItPassesOver) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
    View view(wrap);
    view.memo.setText(kMixedText);
    QWidget* area = view.memo.viewport();
    // Rows are 16 pixels apart below a 2-pixel margin.
    QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, QPoint(1, 8));
    // y = 26 less the margin of 2 is 24, which falls in the second row (16 to 31); x lies right of
    // the text, so the drag takes that line to its end.
    QTest::mouseMove(area, QPoint(area->width() - 2, 2 + 16 + 8));
    QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier,
                        QPoint(area->width() - 2, 2 + 16 + 8));
    EXPECT_EQ(view.memo.selectedText(), kMixedLines.mid(0, 2).join('\n'));

    QTest::mouseDClick(area, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2 + 32 + 8));
    EXPECT_EQ(view.memo.selectedText(), QString::fromUtf8("Za\xc5\xbc\xc3\xb3\xc5\x82\xc4\x87"));
  }
}

TEST(TMemo, SelectingLineBytesSnapsToWholeCharactersOfEitherCodePage) {
  struct Case {
    std::size_t line, first, end;
    QString selected;
  };
  const std::vector<Case> cases = {
      {1, 2, 4, QString::fromUtf8("\xc5\xbc\xc3\xb3")},  // 1250: a byte each
      {2, 3, 4, QString::fromUtf8("\xc5\xbc")},          // UTF-8: inside "ż" and at "ó"
      {2, 2, 5, QString::fromUtf8("\xc5\xbc\xc3\xb3")},  // ends inside "ó"
      {2, 10, 10, ""},                                   // nothing
      {3, 0, 99, "ostatnia"},                            // past the end
      {9, 0, 3, "ost"},                                  // past the last line
  };
  View view(false);
  view.memo.setText(kMixedText);
  for (const Case& c : cases) {
    view.memo.selectLineBytes(c.line, c.first, c.end);
    EXPECT_EQ(view.memo.selectedText(), c.selected) << c.line << ": " << c.first << "-" << c.end;
    EXPECT_EQ(view.memo.isSelectionOnScreen(), !c.selected.isEmpty());
  }
}

TEST(TMemo, SelectedBytesFarDownOrFarRightAreBroughtOnScreen) {
  std::string text = manyLines(200'000);
  const std::size_t longLine = 200'000;
  std::string wide(10'000, 'x');
  wide.replace(4500, 3, "HIT");
  const std::string line = enormousLine();
  text += wide + "\n" + line;
  // manyLines() ended in a break, so the wide line takes the number 200,000, which would otherwise
  // be the empty last line, and the enormous one follows.
  const std::size_t enormous = longLine + 1;
  for (const bool wrap : {true, false}) {
    SCOPED_TRACE(wrap ? "wrapped" : "not wrapped");
    View view(wrap);
    view.memo.setText(text);
    struct Hit {
      std::size_t line, first, end;
      std::string text;
    };
    std::vector<Hit> hits = {
        {150'000, 6, 12, "150000"}, {longLine, 4500, 4503, "HIT"}, {3, 0, 5, "linia"}};
    // A wrapped line is shown only up to a limit, so a hit 9 million bytes in is tried without
    // wrapping alone.
    if (!wrap) hits.push_back({enormous, 9'000'000, 9'000'005, line.substr(9'000'000, 5)});
    for (const Hit& hit : hits) {
      view.memo.selectLineBytes(hit.line, hit.first, hit.end);
      EXPECT_TRUE(view.memo.isSelectionOnScreen()) << hit.line << ": " << hit.first;
      EXPECT_EQ(view.memo.selectedText(), QString::fromStdString(hit.text));
      bool shown = false;
      for (const auto& row : view.memo.shownRows()) {
        shown = shown || (row.line == hit.line && row.first <= hit.first && hit.first < row.end);
      }
      EXPECT_TRUE(shown) << hit.line << ": " << hit.first;
    }
    view.key(Qt::Key_PageDown);  // the caret moves; the selection goes
    EXPECT_FALSE(view.memo.isSelectionOnScreen());
  }
  // Scrolled away, the selection is no longer on screen.
  View view(false);
  view.memo.setText(text);
  view.memo.selectLineBytes(longLine, 4500, 4503);
  EXPECT_GT(view.memo.horizontalScrollBar()->value(), 0);
  // The row stays in view but byte 4500 moves out to the right, so the horizontal position counts
  // too.
  view.memo.horizontalScrollBar()->setValue(0);
  EXPECT_FALSE(view.memo.isSelectionOnScreen());
  view.memo.selectLineBytes(longLine, 4500, 4503);
  view.memo.verticalScrollBar()->setValue(0);
  EXPECT_FALSE(view.memo.isSelectionOnScreen());
}

TEST(TMemo, AWrappedLineBeyondTheLimitShowsItsStartAndAMarkYetCopiesWhole) {
  std::string line;
  while (line.size() < 100'000) line += "abc ";
  View view(true);
  view.memo.setText(line + "\nnext");
  // More presses than there are rows; once the caret is in the last row, further ones move
  // nothing, so the view ends at the text's end.
  view.key(Qt::Key_Down, Qt::NoModifier, 100'000);
  const std::vector<TMemo::ShownRow> rows = view.memo.shownRows();
  EXPECT_EQ(rows.back().line, 1U);
  ASSERT_GE(rows.size(), 2U);
  const TMemo::ShownRow& lastOfLong = rows[rows.size() - 2];
  EXPECT_EQ(lastOfLong.line, 0U);
  EXPECT_LT(lastOfLong.first, WrappedLine::kWrappedLineLimit);
  view.key(Qt::Key_A, Qt::ControlModifier);
  // 100,000 bytes, one break and the four letters of "next" make 100,005; selecting reaches the
  // part that is not shown.
  EXPECT_EQ(view.memo.selectedText().size(), qsizetype(line.size() + 5));
}

TEST(TMemo, CharactersThatBreakRowsInTextLayoutsStayInTheirRow) {
  for (const bool wrap : {true, false}) {
    View view(wrap);
    // Five lines, holding U+2028, U+2029, VT, FF and U+0085 in turn, none of which may start a
    // row. The literals are split because b and d would otherwise be read as further hex digits.
    view.memo.setText(
        "a\xe2\x80\xa8"
        "b\nc\xe2\x80\xa9"
        "d\ne\vf\ng\fh\ni\xc2\x85j");
    EXPECT_EQ(view.memo.shownRows().size(), 5U) << (wrap ? "wrapped" : "not wrapped");
  }
}

TEST(TMemo, KeysItDoesNotUseGoToTheWindow) {
  View view(false);
  view.memo.setText(kMixedText);
  for (const int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_F1}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    // A new event starts out accepted, so false here means the view ignored it, which lets Qt
    // offer the key to a parent widget.
    QApplication::sendEvent(&view.memo, &press);
    EXPECT_FALSE(press.isAccepted()) << key;
  }
  QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier);
  QApplication::sendEvent(&view.memo, &copy);
  EXPECT_TRUE(copy.isAccepted());
}

TEST(TMemo, TheCaretShowsWhereTheTextStartsOnlyWhileTheViewHasTheFocus) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  View view(true);
  view.memo.setText(kMixedText);
  const QImage unfocused = view.memo.grab().toImage();
  // A widget holds the focus only while its window is active; the unfocused picture has to be
  // taken before this.
  QApplication::setActiveWindow(&view.memo);
  view.memo.setFocus();
  ASSERT_TRUE(QTest::qWaitFor([&] { return view.memo.hasFocus(); }, 2000));
  const QImage focused = view.memo.grab().toImage();
  // The caret stands left of the first character, a row high (it inverts
  // what lies under it).
  int changed = 0;
  // Looks for the caret in column 3 of the first 20 pixel rows; text rows are 16 pixels apart, so
  // asking for 14 changed pixels leaves room for a slightly shorter caret.
  for (int y = 0; y < 20; ++y) changed += focused.pixel(3, y) != unfocused.pixel(3, y) ? 1 : 0;
  EXPECT_GE(changed, 14);
  int elsewhere = 0;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 5; x < focused.width(); ++x)
      elsewhere += focused.pixel(x, y) != unfocused.pixel(x, y);
  }
  EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace toolkit

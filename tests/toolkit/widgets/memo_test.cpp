/*
 * Checks how the memo splits text into lines, how word wrap sets its scroll bars, and at which
 * width a line wraps.
 */
#include "memo.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>

#include "program_font.h"

namespace toolkit {
namespace {

QStringList linesOf(const TMemo& memo) { return memo.toPlainText().split(QLatin1Char('\n')); }

TEST(TMemo, EveryKindOfLineBreakBreaksALineAndBytesShowAsDisplayText) {
  TMemo memo;
  // "\r\n" is one break, but "\n\r" is two and leaves an empty line between "d" and the last one.
  memo.setText("a\r\nb\rc\nd\n\re\xb9");
  EXPECT_EQ(linesOf(memo), (QStringList{"a", "b", "c", "d", "", QString::fromUtf8("e\xc4\x85")}));
  memo.setLines({"x", "", "z\xc4\x85"});
  EXPECT_EQ(linesOf(memo), (QStringList{"x", "", QString::fromUtf8("z\xc4\x85")}));
  memo.clear();
  EXPECT_EQ(memo.toPlainText(), "");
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

// Counts the rows on the screen that belong to one line of the text, numbered from 0; a wrapped
// line has several.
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
  QString fitting;
  while (metrics.horizontalAdvance(fitting + 'x') <= memo.wrapWidth()) fitting += 'x';
  // The first line is the longest run of x that fits; the second has one x more and needs a second
  // row.
  memo.setText((fitting + "\n" + fitting + 'x').toStdString());

  EXPECT_EQ(shownLines(memo, 0), 1);
  EXPECT_EQ(shownLines(memo, 1), 2);
}

}  // namespace
}  // namespace toolkit

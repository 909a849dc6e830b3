#include "memo.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include "program_font.h"

namespace toolkit {
namespace {

QStringList linesOf(const TMemo& memo) {
  QStringList lines;
  for (QTextBlock block = memo.document()->begin(); block.isValid(); block = block.next()) {
    lines << block.text();
  }
  return lines;
}

TEST(TMemo, EveryKindOfLineBreakBreaksALineAndBytesShowAsDisplayText) {
  TMemo memo;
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
  EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
  memo.setWordWrap(false);
  EXPECT_EQ(memo.lineWrapMode(), QPlainTextEdit::NoWrap);
  EXPECT_EQ(memo.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(memo.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
}

int shownLines(const TMemo& memo, int block) {
  return memo.document()->findBlockByNumber(block).layout()->lineCount();
}

TEST(TMemo, WrapsALineExactlyWhenItIsWiderThanTheWrapWidth) {
  TMemo memo;
  memo.setFont(programFont());
  memo.resize(417, 129);
  memo.show();
  const QFontMetricsF metrics(memo.font());
  QString fitting;
  while (metrics.horizontalAdvance(fitting + 'x') <= memo.wrapWidth()) fitting += 'x';
  memo.setPlainText(fitting + "\n" + fitting + 'x');

  EXPECT_EQ(shownLines(memo, 0), 1);
  EXPECT_EQ(shownLines(memo, 1), 2);
}

}  // namespace
}  // namespace toolkit

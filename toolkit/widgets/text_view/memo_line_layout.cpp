#include "toolkit/widgets/text_view/memo_line_layout.h"

#include <QTextOption>
#include <cmath>

namespace toolkit {
namespace {

// Rows that do not wrap still get a width; text never breaks at it.
constexpr qreal kUnwrappedWidth = 1e6;

// Characters that a text layout would break a row at, shown as blanks so
// that each of the view's rows keeps to its line.
QString withoutRowBreaks(QString text) {
  for (QChar& c : text) {
    const char16_t code = c.unicode();
    if (code == QChar::LineSeparator || code == QChar::ParagraphSeparator || code == u'\v' ||
        code == u'\f' || code == 0x85) {
      c = QLatin1Char(' ');
    }
  }
  return text;
}

}  // namespace

qreal MemoLineLayout::rowAdvance(const QTextLine& row) {
  // A negative leading brings a line's rows that much closer together, in
  // whole pixels, as in the platform's plain-text editor.
  return row.height() + (row.leading() < 0 ? std::ceil(row.leading()) : 0);
}

std::unique_ptr<QTextLayout> MemoLineLayout::makeLayout(
    const QString& text, bool wrap, const QList<QTextLayout::FormatRange>& formats) const {
  auto layout = std::make_unique<QTextLayout>(withoutRowBreaks(text), look_.font);
  // Formats given after the lines are made would unmake them.
  layout->setFormats(formats);
  QTextOption option;
  option.setWrapMode(wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
  option.setTabStopDistance(look_.tabStop);
  layout->setTextOption(option);
  layout->setCacheEnabled(true);
  layout->beginLayout();
  qreal y = 0;
  for (;;) {
    QTextLine line = layout->createLine();
    if (!line.isValid()) break;
    line.setLeadingIncluded(true);
    line.setLineWidth(wrap ? look_.wrapWidth : kUnwrappedWidth);
    line.setPosition(QPointF(0, y));
    y += rowAdvance(line);
  }
  layout->endLayout();
  ++look_.work->layouts;
  look_.work->laidOutCharacters += static_cast<std::size_t>(text.size());
  return layout;
}

QList<QTextLayout::FormatRange> MemoLineLayout::selectionRanges(const DecodedStretch& stretch,
                                                                int shown, int layoutLength,
                                                                bool last,
                                                                const LineDrawing& drawing) const {
  const LineSelection& selection = drawing.selection;
  if (selection.empty()) return {};
  // Past the stretch's end lies, in the last stretch of a line cut short,
  // the mark, which stands for all the bytes not shown.
  const auto charAt = [&](std::size_t byte) {
    if (byte <= stretch.first) return 0;
    if (byte < stretch.end) return stretch.charIndex(byte);
    if (byte > stretch.end && last) return layoutLength;
    return shown;
  };
  const int from = charAt(selection.first);
  int to = charAt(selection.end);
  // A selected line break shows as a little more highlight after the text.
  if (last && selection.breakSelected) to = layoutLength + 1;
  if (to <= from) return {};
  QTextLayout::FormatRange range;
  range.start = from;
  range.length = to - from;
  range.format.setBackground(drawing.highlight);
  range.format.setForeground(drawing.highlightedText);
  return {range};
}

}  // namespace toolkit

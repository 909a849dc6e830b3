/*
 * Sums character advances from a table that fills as characters are first met, with a slot for
 * each UTF-16 unit.
 */
#include "toolkit/widgets/text_view/character_widths.h"

namespace toolkit {

CharacterWidths::CharacterWidths(const QFont& font, qreal tabStop)
    : metrics_(font), tabStop_(tabStop) {}

qreal CharacterWidths::width(const QString& text) {
  // The table is made at the first measurement; -1 marks an unknown advance because 0 is a real
  // one.
  if (advances_.empty()) advances_.assign(0x10000, -1.0F);
  // Four sums, so that each addition need not wait for the one before.
  double sums[4] = {0, 0, 0, 0};
  const qsizetype size = text.size();
  const QChar* chars = text.constData();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t code = chars[i].unicode();
    if (QChar::isSurrogate(code)) {
      // Half a pair names no character, so pairs are measured together and never stored; a lone
      // half is measured by itself.
      const bool pair =
          QChar::isHighSurrogate(code) && i + 1 < size && chars[i + 1].isLowSurrogate();
      sums[0] += metrics_.horizontalAdvance(QString(chars + i, pair ? 2 : 1));
      i += pair ? 1 : 0;
      continue;
    }
    float advance = advances_[code];
    if (advance < 0) advance = lookUp(code);
    // The low two bits of the position choose the sum: unit 5 goes to sums[1].
    sums[i & 3] += advance;
  }
  return sums[0] + sums[1] + sums[2] + sums[3];
}

float CharacterWidths::lookUp(char16_t code) {
  // A tab counts as a full tab stop wherever it stands in the text.
  const qreal width = code == u'\t' ? tabStop_ : metrics_.horizontalAdvance(QChar(code));
  advances_[code] = static_cast<float>(width);
  return advances_[code];
}

}  // namespace toolkit

/*
 * Measures text by adding up the widths of its single characters, each measured once and then
 * looked up. Kerning between neighbours is not counted, and a tab has the same width wherever it
 * stands.
 */
#include "character_widths.h"

namespace toolkit {

CharacterWidths::CharacterWidths(const QFont& font, qreal tabStop)
    : metrics_(font), tabStop_(tabStop) {}

qreal CharacterWidths::width(const QString& text) {
  // One entry for each UTF-16 code unit, so every code is a valid index; -1 marks a width not
  // measured yet. The table is made only at the first call.
  if (advances_.empty()) advances_.assign(0x10000, -1.0F);
  qreal total = 0;
  const qsizetype size = text.size();
  const QChar* chars = text.constData();
  for (qsizetype i = 0; i < size; ++i) {
    const char16_t code = chars[i].unicode();
    // A surrogate pair is one character in two units and has no place in the table, so it is
    // measured afresh each time. A lone surrogate goes through the table.
    if (QChar::isHighSurrogate(code) && i + 1 < size && chars[i + 1].isLowSurrogate()) {
      total += metrics_.horizontalAdvance(QString(chars + i, 2));
      ++i;
      continue;
    }
    float& advance = advances_[code];
    if (advance < 0) {
      advance = code == u'\t' ? static_cast<float>(tabStop_)
                              : static_cast<float>(metrics_.horizontalAdvance(chars[i]));
    }
    total += advance;
  }
  return total;
}

}  // namespace toolkit

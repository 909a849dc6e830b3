/*
 * Builds the fonts from a list of families in order of preference, which differs by platform, and
 * reads back the family that Qt's font matching settled on.
 */
#include "toolkit/widgets/program_font.h"

#include <QFontInfo>
#include <QWidget>

#include "toolkit/core/system/which_system.h"

namespace toolkit {

// Windows has the programs' own fonts; elsewhere, and where Windows lacks them,
// the free fonts of the same measures stand in.
QFont programFont() {
  QFont font(QStringLiteral("Nimbus Sans"));
  if (platform::kWindows) {
    // The list takes the place of the family given to the constructor, so the fallback has to be
    // named again.
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Nimbus Sans")});
  }
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(11);
  font.setWeight(QFont::Normal);
  return font;
}

QFont aboutFont(int pixelSize, bool bold) {
  QFont font(QStringLiteral("Comic Neue"));
  if (platform::kWindows) {
    font.setFamilies({QStringLiteral("Comic Sans MS"), QStringLiteral("Comic Neue")});
  } else {
    font.setFamilies({QStringLiteral("Comic Neue"), QStringLiteral("Comic Sans MS")});
  }
  font.setStyleHint(QFont::SansSerif);
  font.setPixelSize(pixelSize);
  font.setWeight(bold ? QFont::Bold : QFont::Normal);
  return font;
}

QString fontFamilyInUse(const QFont& font) {
  QString family = QFontInfo(font).family();
  if (family.endsWith(QLatin1Char(']'))) {
    // "Nimbus Sans [urw]" is cut at index 11 to "Nimbus Sans"; a suffix at index 0 stays, so the
    // name never becomes empty.
    const qsizetype foundry = family.lastIndexOf(QLatin1String(" ["));
    if (foundry > 0) family.truncate(foundry);
  }
  return family;
}

QString fontFamilyInUse(const QWidget& widget) { return fontFamilyInUse(widget.font()); }

}  // namespace toolkit

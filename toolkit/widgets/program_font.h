#pragma once

#include <QFont>
#include <QString>

class QWidget;

namespace toolkit {

// The font every window and control uses unless it has one of its own:
// "Nimbus Sans" at 11 pixels, regular. When the family is missing the font
// matcher falls back to another sans serif of the same pixel size.
QFont programFont();

// The font of the product name and version in the About dialogs: "Comic Neue"
// at the given pixel size, falling back to a casual or sans serif face.
QFont aboutFont(int pixelSize, bool bold);

// The family the font system really draws the font (or the widget's text)
// with, without a foundry suffix such as " [urw]", so that a window can tell
// whether the wanted font is installed and used.
QString fontFamilyInUse(const QFont& font);
QString fontFamilyInUse(const QWidget& widget);

}  // namespace toolkit

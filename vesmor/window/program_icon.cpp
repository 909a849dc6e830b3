/*
 * Reads the images from Qt resources; the icon holds two, and Qt picks one by size.
 */
#include "vesmor/window/program_icon.h"

namespace vesmor {

QIcon programIcon() {
  QIcon icon(QStringLiteral(":/vesmor/vesmor.png"));
  icon.addFile(QStringLiteral(":/vesmor/vesmor-256.png"));
  return icon;
}

QPixmap programIconPicture() { return QPixmap(QStringLiteral(":/vesmor/vesmor.png")); }

}  // namespace vesmor

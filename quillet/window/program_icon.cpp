/*
 * Loads the program's icon from the embedded resources; the window icon has two image files for
 * different sizes.
 */
#include "quillet/window/program_icon.h"

namespace quillet {

QIcon programIcon() {
  QIcon icon(QStringLiteral(":/quillet/quillet.png"));
  icon.addFile(QStringLiteral(":/quillet/quillet-256.png"));
  return icon;
}

QPixmap programIconPicture() { return QPixmap(QStringLiteral(":/quillet/quillet.png")); }

}  // namespace quillet

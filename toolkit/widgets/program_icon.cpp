/*
 * Loads icons from resource paths that hold the program's name twice, as folder and as file: "abc"
 * gives ":/abc/abc.png".
 */
#include "toolkit/widgets/program_icon.h"

namespace toolkit {

QIcon programIcon(const QString& program) {
  QIcon icon(QStringLiteral(":/%1/%1.png").arg(program));
  icon.addFile(QStringLiteral(":/%1/%1-256.png").arg(program));
  return icon;
}

QPixmap programIconPicture(const QString& program) {
  return QPixmap(QStringLiteral(":/%1/%1.png").arg(program));
}

}  // namespace toolkit

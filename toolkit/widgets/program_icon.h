#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace toolkit {

// A program's icon, embedded under the resource prefix of the program's name
// in lower case (see cmake/program.cmake): the window icon, and the picture
// of the About dialog's ProgramIcon (32 x 32 pixels).
QIcon programIcon(const QString& program);
QPixmap programIconPicture(const QString& program);

}  // namespace toolkit

#pragma once

#include <QIcon>
#include <QPixmap>

namespace vesmor {

// The program's icon, embedded: the window icon, and the picture of About's
// ProgramIcon (32 x 32 pixels).
QIcon programIcon();
QPixmap programIconPicture();

}  // namespace vesmor

#pragma once

#include <QIcon>
#include <QPixmap>

namespace quillet {

// The program's icon, embedded in the executable: for the windows' frames
// and, as a 32 x 32 picture, for the About dialog.
QIcon programIcon();
QPixmap programIconPicture();

}  // namespace quillet

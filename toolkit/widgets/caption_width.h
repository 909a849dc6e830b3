#pragma once

#include <QString>

namespace toolkit {

// The outer width a top-level window needs so that the window manager can show
// its whole caption: the caption set in the bold title-bar font, plus room for
// the title bar's icon and buttons and the frame's edges. Window managers
// draw captions in their own font, bold as a rule, and cut what does not fit.
int widthForCaption(const QString& caption);

}  // namespace toolkit

#pragma once

#include <QFontDatabase>

#include "toolkit/core/system/which_system.h"

// Qt's offscreen platform on Windows takes its fonts from one folder
// (QT_QPA_FONTDIR) instead of the system's. Under wine it has found none
// there in our runs, so every font and every measure of text is void: the
// tests that check them can say so instead of failing.
inline bool offscreenHasNoFonts() {
  return toolkit::platform::kWindows && QFontDatabase::families().isEmpty();
}

#pragma once

#include <QString>

class QWidget;

namespace toolkit {

// Draws the widget (a window's client area with all its controls, shown or
// not) off screen and saves the picture as a PNG file. Returns whether the
// file was written.
bool renderToPng(QWidget& widget, const QString& path);

}  // namespace toolkit

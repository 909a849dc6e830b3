#pragma once

#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>
#include <initializer_list>

namespace toolkit {

// The frame assumed around a window's client area when a size is given with
// the frame included: a 4-pixel sizing border on each side and a 19-pixel
// caption, the classic desktop frame the stored outer sizes were made with.
inline constexpr int kFrameBorder = 4;
inline constexpr int kCaptionHeight = 19;

// The client size of a window whose outer size (frame and caption included)
// is given.
QSize clientSizeForOuter(QSize outer);

// Sets a control's bounds in pixels from the top-left corner of its parent's
// client area.
void place(QWidget* control, int left, int top, int width, int height);

// Creates a control of a window's stored layout: named as in the layout and
// placed at its pixel bounds inside the parent.
template <typename Control>
Control* makeControl(QWidget* parent, const char* name, QRect bounds) {
  auto* control = new Control(parent);
  control->setObjectName(QString::fromLatin1(name));
  place(control, bounds.x(), bounds.y(), bounds.width(), bounds.height());
  return control;
}

// Makes Tab visit the controls of one window in the given order. Pass every
// control that takes the focus: the first one listed keeps its place in the
// window's chain, and the others follow it.
void applyTabOrder(std::initializer_list<QWidget*> controls);

// Moves a top-level window so that it, with the assumed frame, lies in the
// middle of the primary screen's available area.
void centreOnPrimaryScreen(QWidget& window);

// The look every window shares: the program font, the button-face colour
// as background, its client size fixed by the caller.
void prepareWindow(QWidget& window);

}  // namespace toolkit

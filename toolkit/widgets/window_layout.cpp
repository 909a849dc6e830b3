/*
 * Converts between client and outer window sizes and sets up windows and their controls.
 * clientSizeForOuter() takes the assumed frame off and centreOnPrimaryScreen() adds the same frame
 * back, so the two must agree on it.
 */
#include "toolkit/widgets/window_layout.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "toolkit/widgets/program_font.h"

namespace toolkit {

// An outer size of 408 x 327 gives a client size of 400 x 300.
QSize clientSizeForOuter(QSize outer) {
  return {outer.width() - 2 * kFrameBorder, outer.height() - 2 * kFrameBorder - kCaptionHeight};
}

void place(QWidget* control, int left, int top, int width, int height) {
  control->setGeometry(left, top, width, height);
}

void applyTabOrder(std::initializer_list<QWidget*> controls) {
  if (controls.size() < 2) return;
  // Qt 6.4 loses a move whose anchor is the last widget of the window's
  // focus chain; a throw-away last widget keeps every anchor off the end.
  auto* chainEnd = new QWidget((*controls.begin())->window());
  chainEnd->setFocusPolicy(Qt::TabFocus);
  QWidget* previous = nullptr;
  for (QWidget* control : controls) {
    if (previous) QWidget::setTabOrder(previous, control);
    previous = control;
  }
  // Deleted only after the last setTabOrder(), as it must end the chain during every move.
  delete chainEnd;
}

void centreOnPrimaryScreen(QWidget& window) {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect area = screen->availableGeometry();
  const QSize outer(window.width() + 2 * kFrameBorder,
                    window.height() + 2 * kFrameBorder + kCaptionHeight);
  // move() places the frame's corner, hence the outer size: a 400 x 300 client in a 1920 x 1040
  // area goes 756 right and 356 down.
  window.move(area.left() + (area.width() - outer.width()) / 2,
              area.top() + (area.height() - outer.height()) / 2);
}

void prepareWindow(QWidget& window) {
  window.setFont(programFont());
  window.setBackgroundRole(QPalette::Window);
  window.setAutoFillBackground(true);
}

}  // namespace toolkit

#pragma once

#include <QApplication>
#include <QSpontaneKeyEvent>
#include <QWheelEvent>
#include <QWidget>

// One notch of the mouse wheel, turned towards the user over the middle of
// the widget, delivered as the window system delivers it (so that a widget
// that takes the focus by the wheel gets it first).
inline void turnWheelOneNotchDown(QWidget& widget) {
  const QPointF at = QRectF(widget.rect()).center();
  QWheelEvent wheel(at, widget.mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QSpontaneKeyEvent::setSpontaneous(&wheel);
  QApplication::instance()->notify(&widget, &wheel);
}

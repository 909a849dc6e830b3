/*
 * Paints a frame of nested bevels: drawBevel() returns what is left inside its lines, and
 * paintEvent() hands the outer bevel's result to the inner one.
 */
#include "toolkit/widgets/panel.h"

#include <QPainter>

namespace toolkit {
namespace {

// Draws one bevel on the rectangle's edge and returns the rectangle inside it.
QRect drawBevel(QPainter& painter, const QPalette& palette, QRect rect, TPanelBevel bevel) {
  // Without an outer bevel the rectangle stays whole, so the inner one moves out to the panel's
  // edge.
  if (bevel == TPanelBevel::bvNone) return rect;
  const QColor light = palette.color(QPalette::Light);
  const QColor shadow = palette.color(QPalette::Dark);
  const bool raised = bevel == TPanelBevel::bvRaised;
  painter.setPen(raised ? light : shadow);
  painter.drawLine(rect.topLeft(), rect.topRight());
  painter.drawLine(rect.topLeft(), rect.bottomLeft());
  // Drawn second, this pair gives its colour to the top-right and bottom-left corner pixels that
  // both pairs share.
  painter.setPen(raised ? shadow : light);
  painter.drawLine(rect.bottomLeft(), rect.bottomRight());
  painter.drawLine(rect.topRight(), rect.bottomRight());
  // One pixel goes from each side: 100 x 50 becomes 98 x 48.
  return rect.adjusted(1, 1, -1, -1);
}

}  // namespace

TPanel::TPanel(QWidget* parent) : QWidget(parent) {}

void TPanel::setBevelOuter(TPanelBevel bevel) {
  outer_ = bevel;
  update();
}

void TPanel::setBevelInner(TPanelBevel bevel) {
  inner_ = bevel;
  update();
}

void TPanel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QRect insideOuter = drawBevel(painter, palette(), rect(), outer_);
  drawBevel(painter, palette(), insideOuter, inner_);
}

}  // namespace toolkit

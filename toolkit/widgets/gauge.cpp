/*
 * Draws a progress bar with its percentage from the values held in model_. The setters go through
 * changeValues, which compares what is shown before and after and skips needless repaints.
 */
#include "toolkit/widgets/gauge.h"

#include <QPainter>
#include <algorithm>

namespace toolkit {

// Qt doesn't erase the background of an opaque widget, so paintEvent has to cover the whole area
// itself: border, bar and rest.
TGauge::TGauge(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

template <typename Change>
void TGauge::changeValues(Change&& change) {
  const int shownPercent = percent();
  const int shownBar = barWidth();
  change();
  if (percent() != shownPercent || barWidth() != shownBar) update();
}

void TGauge::setMinValue(int value) {
  changeValues([&] { model_.setMinValue(value); });
}

void TGauge::setMaxValue(int value) {
  changeValues([&] { model_.setMaxValue(value); });
}

void TGauge::setProgress(int value) {
  changeValues([&] { model_.setProgress(value); });
}

QRect TGauge::fieldRect() const { return rect().adjusted(1, 1, -1, -1); }

int TGauge::barWidth() const {
  // Widened before subtracting, since the span between two ints can exceed an int.
  const long long range = static_cast<long long>(maxValue()) - minValue();
  if (range <= 0) return 0;
  const long long done = static_cast<long long>(progress()) - minValue();
  // Multiplies before dividing, to keep the fraction: 25 of 0..100 in a field 198 wide gives 4950
  // / 100 = 49 pixels.
  return static_cast<int>(done * std::max(fieldRect().width(), 0) / range);
}

void TGauge::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(Qt::black);
  painter.drawRect(rect().adjusted(0, 0, -1, -1));

  const QRect field = fieldRect();
  const QRect bar(field.left(), field.top(), barWidth(), field.height());
  // QRect::right() is the last column inside the bar, so the rest starts one further.
  const QRect rest(bar.right() + 1, field.top(), field.width() - bar.width(), field.height());
  painter.fillRect(bar, Qt::black);
  painter.fillRect(rest, Qt::white);

  // The text twice, each copy clipped to the part whose colour it contrasts.
  const QString text = QString::number(percent()) + QLatin1Char('%');
  painter.setFont(font());
  painter.setClipRect(bar);
  painter.setPen(Qt::white);
  painter.drawText(field, Qt::AlignCenter, text);
  painter.setClipRect(rest);
  painter.setPen(Qt::black);
  painter.drawText(field, Qt::AlignCenter, text);
}

}  // namespace toolkit

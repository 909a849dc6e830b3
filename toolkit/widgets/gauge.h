#pragma once

#include <QWidget>

#include "toolkit/core/gauge_model.h"

namespace toolkit {

// A horizontal progress gauge: a single black border, a white field, a
// black bar growing from the left in proportion to Progress, and the
// percentage "n%" centred, white where it lies over the bar and black
// elsewhere. Defaults: MinValue 0, MaxValue 100, Progress 0.
class TGauge : public QWidget {
 public:
  explicit TGauge(QWidget* parent = nullptr);

  int minValue() const { return model_.minValue(); }
  int maxValue() const { return model_.maxValue(); }
  int progress() const { return model_.progress(); }
  // The shown percentage: truncated 100 * (Progress - MinValue) /
  // (MaxValue - MinValue), 0 for an empty range.
  int percent() const { return model_.percent(); }

  // Throws toolkit::Error when MinValue would rise above MaxValue.
  void setMinValue(int value);
  // Throws toolkit::Error when MaxValue would fall below MinValue; lowers
  // Progress to the new maximum when it lies above it.
  void setMaxValue(int value);
  // Clamps into MinValue..MaxValue.
  void setProgress(int value);

  // The bar's length in pixels inside the border for the current values.
  int barWidth() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect fieldRect() const;
  // Runs a change and repaints only when what the gauge shows has changed.
  template <typename Change>
  void changeValues(Change&& change);

  GaugeModel model_;
};

}  // namespace toolkit

#pragma once

namespace toolkit {

// The values behind a progress gauge, kept apart from drawing so that work
// which runs without a window can be checked against them.
class GaugeModel {
 public:
  int minValue() const { return min_; }
  int maxValue() const { return max_; }
  int progress() const { return progress_; }

  // Throws toolkit::Error when the minimum would rise above the maximum.
  void setMinValue(int value);
  // Throws toolkit::Error when the maximum would fall below the minimum;
  // lowers the progress to the new maximum when it lies above it.
  void setMaxValue(int value);
  // Clamps the value into minValue()..maxValue().
  void setProgress(int value);

  // Truncated 100 * (progress - min) / (max - min); 0 for an empty range.
  int percent() const;

 private:
  int min_ = 0;
  int max_ = 100;
  int progress_ = 0;
};

}  // namespace toolkit

/*
 * Keeps a progress value within a range; each setter leaves min <= progress <= max.
 */
#include "toolkit/core/gauge_model.h"

#include <algorithm>
#include <climits>
#include <string>

#include "toolkit/core/error.h"

namespace toolkit {
namespace {

[[noreturn]] void throwOutOfRange(long long low, long long high) {
  throw Error("Value must be between " + std::to_string(low) + " and " + std::to_string(high));
}

}  // namespace

void GaugeModel::setMinValue(int value) {
  // Checked before anything is stored, so a refused value leaves the model unchanged.
  if (value > max_) throwOutOfRange(INT_MIN, max_);
  min_ = value;
  progress_ = std::max(progress_, min_);
}

void GaugeModel::setMaxValue(int value) {
  if (value < min_) throwOutOfRange(min_, INT_MAX);
  max_ = value;
  progress_ = std::min(progress_, max_);
}

void GaugeModel::setProgress(int value) { progress_ = std::clamp(value, min_, max_); }

int GaugeModel::percent() const {
  if (max_ == min_) return 0;
  // Widened first, since the full int range overflows int; 10 to 40 at 30 gives 2000 / 30 = 66.
  const long long done = static_cast<long long>(progress_) - min_;
  const long long range = static_cast<long long>(max_) - min_;
  return static_cast<int>(done * 100 / range);
}

}  // namespace toolkit

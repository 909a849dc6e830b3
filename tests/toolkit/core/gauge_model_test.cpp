/*
 * Checks the numbers behind a gauge: progress is kept within the range, a lowered maximum pulls it
 * down, and the percentage is a whole number.
 */
#include "toolkit/core/gauge_model.h"

#include <gtest/gtest.h>

#include "toolkit/core/error.h"

TEST(GaugeModel, StartsAtDefaultsAndClampsProgress) {
  toolkit::GaugeModel gauge;
  EXPECT_EQ(gauge.minValue(), 0);
  EXPECT_EQ(gauge.maxValue(), 100);
  EXPECT_EQ(gauge.progress(), 0);
  gauge.setProgress(150);
  EXPECT_EQ(gauge.progress(), 100);
  gauge.setProgress(-5);
  EXPECT_EQ(gauge.progress(), 0);
}

TEST(GaugeModel, LoweringMaximumLowersProgressAndMaximumBelowMinimumFails) {
  toolkit::GaugeModel gauge;
  gauge.setProgress(80);
  gauge.setMaxValue(30);
  EXPECT_EQ(gauge.progress(), 30);
  gauge.setMaxValue(60);
  EXPECT_EQ(gauge.progress(), 30) << "raising the maximum leaves progress alone";
  // A maximum equal to the minimum is allowed and leaves an empty range; only one below it throws,
  // and the old maximum then stays.
  gauge.setMaxValue(0);
  EXPECT_EQ(gauge.progress(), 0);
  EXPECT_THROW(gauge.setMaxValue(-1), toolkit::Error);
  EXPECT_EQ(gauge.maxValue(), 0);
}

// 2 of 3 is 66.67 percent and gives 66. The empty range gives 0, where a plain division would
// divide by zero.
TEST(GaugeModel, PercentIsTruncatedAndZeroForEmptyRange) {
  const struct {
    int max, progress, percent;
  } cases[] = {{3, 0, 0}, {3, 1, 33}, {3, 2, 66}, {3, 3, 100}, {0, 0, 0}, {7, 5, 71}};
  for (const auto& c : cases) {
    toolkit::GaugeModel gauge;
    gauge.setMaxValue(c.max);
    gauge.setProgress(c.progress);
    EXPECT_EQ(gauge.percent(), c.percent) << c.progress << "/" << c.max;
  }
}

/*
 * Checks a TGauge through its getters, its paint events and the pixels it draws. The first test
 * compares all four values after each setter, so a side effect on any of them shows. The second
 * counts paints with an event filter, and the third grabs the widget into an image and counts dark
 * or bright pixels around the centre. Each test builds its own gauge, but the steps inside a test
 * build on the values left by the step before.
 */
#include "toolkit/widgets/gauge.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>

#include "testing/widgets/paint_counter.h"
#include "toolkit/core/error.h"

namespace toolkit {
namespace {

struct Values {
  int min, max, progress, percent;
  bool operator==(const Values&) const = default;
};

Values valuesOf(const TGauge& gauge) {
  return {gauge.minValue(), gauge.maxValue(), gauge.progress(), gauge.percent()};
}

void PrintTo(const Values& v, std::ostream* out) {
  *out << "{" << v.min << ", " << v.max << ", " << v.progress << ", " << v.percent << "%}";
}

TEST(TGauge, ClampsProgressFollowsTheMaximumAndRefusesAMaximumBelowTheMinimum) {
  TGauge gauge;
  EXPECT_EQ(valuesOf(gauge), (Values{0, 100, 0, 0}));
  gauge.setProgress(150);
  EXPECT_EQ(valuesOf(gauge), (Values{0, 100, 100, 100}));
  gauge.setProgress(-3);
  EXPECT_EQ(valuesOf(gauge), (Values{0, 100, 0, 0}));
  gauge.setProgress(2);
  gauge.setMaxValue(3);
  // 2 of 3 is 66.67%, which is cut to 66 and not rounded up. Lowering the maximum to 1 next drags
  // the progress down with it.
  EXPECT_EQ(valuesOf(gauge), (Values{0, 3, 2, 66}));
  gauge.setMaxValue(1);
  EXPECT_EQ(valuesOf(gauge), (Values{0, 1, 1, 100}));
  gauge.setMaxValue(0);
  // With minimum and maximum equal the range is empty; the percentage is then 0, with no division
  // by zero.
  EXPECT_EQ(valuesOf(gauge), (Values{0, 0, 0, 0}));
  EXPECT_THROW(gauge.setMaxValue(-1), Error);
  // The refused maximum must leave the old values untouched.
  EXPECT_EQ(valuesOf(gauge), (Values{0, 0, 0, 0}));
  gauge.setMinValue(0);
  EXPECT_EQ(valuesOf(gauge), (Values{0, 0, 0, 0}));
}

TEST(TGauge, RepaintsOnlyWhenThePercentageOrTheBarChanges) {
  TGauge gauge;
  gauge.resize(201, 17);  // a field 199 pixels wide
  gauge.show();
  // Handles the first paint before the filter is installed, so it is not counted.
  QCoreApplication::processEvents();
  PaintCounter counter;
  gauge.installEventFilter(&counter);
  const auto paintsAfter = [&](auto change) {
    counter.paints = 0;
    change();
    // Paints arrive through the event loop, so a change is counted only once the events have run.
    QCoreApplication::processEvents();
    return counter.paints;
  };

  EXPECT_EQ(paintsAfter([&] { gauge.setMaxValue(1000); }), 0);  // 0% and no bar either way
  EXPECT_EQ(paintsAfter([&] { gauge.setProgress(5); }), 0);     // 0%, bar 0.995 pixels
  EXPECT_EQ(gauge.barWidth(), 0);
  EXPECT_EQ(paintsAfter([&] { gauge.setProgress(6); }), 1);   // still 0%, bar 1 pixel
  EXPECT_EQ(paintsAfter([&] { gauge.setProgress(10); }), 1);  // 1%
  EXPECT_EQ(paintsAfter([&] { gauge.setMaxValue(1000); }), 0);
}

// Pixels of the given brightness inside the columns [left, right) of the
// field's middle rows.
int pixelsIn(const QImage& image, int left, int right, bool bright) {
  int count = 0;
  for (int y = 3; y < image.height() - 3; ++y) {
    for (int x = left; x < right; ++x) {
      const int gray = qGray(image.pixel(x, y));
      // Grays from 55 to 200 count as neither, which leaves out the blended edges of glyphs.
      if (bright ? gray > 200 : gray < 55) ++count;
    }
  }
  return count;
}

QImage drawn(TGauge& gauge) { return gauge.grab().toImage(); }

TEST(TGauge, DrawsABarFromTheLeftAndTheCentredPercentageInAContrastingColour) {
  TGauge gauge;
  gauge.resize(201, 17);
  const int centre = 100;

  gauge.setProgress(0);
  QImage image = drawn(gauge);
  EXPECT_EQ(image.pixel(0, 8), qRgb(0, 0, 0)) << "border";
  EXPECT_EQ(image.pixel(5, 8), qRgb(255, 255, 255)) << "empty field";
  EXPECT_GT(pixelsIn(image, centre - 12, centre + 12, false), 10) << "black 0% on white";

  gauge.setProgress(100);
  image = drawn(gauge);
  EXPECT_EQ(image.pixel(195, 8), qRgb(0, 0, 0)) << "full bar";
  EXPECT_GT(pixelsIn(image, centre - 12, centre + 12, true), 10) << "white 100% on the bar";

  // At 50% the bar ends in the middle of "50%": white text left of the
  // edge, black text right of it.
  gauge.setProgress(50);
  image = drawn(gauge);
  // The border takes one column and the bar 99 of the 199 field columns (50% is 99.5, cut down),
  // so the bar ends at column 100.
  const int barEnd = 1 + gauge.barWidth();
  ASSERT_EQ(barEnd, 100);
  EXPECT_EQ(image.pixel(5, 8), qRgb(0, 0, 0));
  EXPECT_EQ(image.pixel(195, 8), qRgb(255, 255, 255));
  EXPECT_GT(pixelsIn(image, barEnd - 12, barEnd, true), 5) << "text over the bar";
  EXPECT_GT(pixelsIn(image, barEnd, barEnd + 12, false), 5) << "text over the white";
}

}  // namespace
}  // namespace toolkit

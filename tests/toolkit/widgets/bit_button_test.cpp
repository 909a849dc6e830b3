/*
 * Checks the picture a button draws for its kind by rendering it to an image and counting the
 * pixels near the picture's colour.
 */
#include "toolkit/widgets/bit_button.h"

#include <gtest/gtest.h>

#include <QImage>

#include "toolkit/widgets/program_font.h"

namespace toolkit {
namespace {

// Pixels whose colour is near the given one.
int pixelsNear(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor pixel = image.pixelColor(x, y);
      // The differences of the three channels are added up: against teal (0, 128, 128), a pixel
      // (10, 140, 120) differs by 30 and counts, while black differs by 256 and does not.
      if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
              std::abs(pixel.blue() - colour.blue()) <
          60) {
        ++count;
      }
    }
  }
  return count;
}

TEST(TBitBtn, HelpShowsATealQuestionMarkCancelARedCrossCustomNothing) {
  const QColor teal(0, 128, 128), red(200, 0, 0);
  struct Case {
    TBitBtnKind kind;
    int teal, red;  // expected: >0 means some, 0 means none
  };
  for (const Case& c : {Case{TBitBtnKind::bkHelp, 1, 0}, Case{TBitBtnKind::bkCancel, 0, 1},
                        Case{TBitBtnKind::bkCustom, 0, 0}}) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    TBitBtn button;
    button.setFont(programFont());
    button.setKind(c.kind);
    // The caption is the same for every kind, so it cannot account for a difference in colour
    // between them.
    button.setCaption("&Koniec");
    button.resize(75, 25);
    const QImage image = button.grab().toImage();
    // Up to three pixels pass as none, so a few stray ones do not count as a picture.
    EXPECT_EQ(pixelsNear(image, teal) > 3, c.teal > 0);
    EXPECT_EQ(pixelsNear(image, red) > 3, c.red > 0);
    EXPECT_EQ(button.kind(), c.kind);
  }
}

}  // namespace
}  // namespace toolkit

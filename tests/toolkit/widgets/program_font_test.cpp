/*
 * Checks that the program's two fonts resolve to the intended families, sizes and weights.
 * QFontInfo describes the font Qt really uses, not the one asked for, so a silent substitute fails
 * the test. Without any fonts on the offscreen platform the tests are skipped.
 */
#include "toolkit/widgets/program_font.h"

#include <gtest/gtest.h>

#include <QFontInfo>
#include <QWidget>

#include "testing/widgets/offscreen_fonts.h"

namespace toolkit {
namespace {

TEST(ProgramFont, NimbusSansAtElevenPixelsIsInstalledAndUsed) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  QWidget window;
  window.setFont(programFont());
  EXPECT_EQ(fontFamilyInUse(window).toStdString(), "Nimbus Sans");
  EXPECT_EQ(QFontInfo(window.font()).pixelSize(), 11);
  EXPECT_FALSE(QFontInfo(window.font()).bold());
}

TEST(ProgramFont, AboutFontIsComicNeueOfTheGivenSizeAndWeight) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  for (const auto& [pixelSize, bold] : {std::pair{35, true}, std::pair{29, false}}) {
    const QFontInfo used(aboutFont(pixelSize, bold));
    EXPECT_EQ(fontFamilyInUse(aboutFont(pixelSize, bold)).toStdString(), "Comic Neue");
    EXPECT_EQ(used.pixelSize(), pixelSize);
    EXPECT_EQ(used.bold(), bold);
  }
}

}  // namespace
}  // namespace toolkit

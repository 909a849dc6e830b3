/*
 * Checks how a TLabel sizes itself, shows its caption's bytes and draws its glyphs. Expected
 * widths come from QFontMetrics on the label's own font, so they hold for whichever font is in
 * use. The drawing tests render the label into a white image of its size and look for dark pixels,
 * called ink here.
 */
#include "toolkit/widgets/label.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include "toolkit/widgets/program_font.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {
namespace {

int advance(const TLabel& label, const QString& text) {
  return QFontMetrics(label.font()).horizontalAdvance(text);
}

TEST(TLabel, AutoSizedItTakesItsTextsWidthAndKeepsItsHeight) {
  TLabel label;
  label.setFont(programFont());
  place(&label, 8, 144, 92, 13);
  label.setCaption("Plikow w katalogu :");
  EXPECT_EQ(label.geometry(), QRect(8, 144, advance(label, "Plikow w katalogu :"), 13));
  // A shorter caption must shrink the label again, not only a longer one widen it.
  label.setCaption("7");
  EXPECT_EQ(label.size(), QSize(advance(label, "7"), 13));
  label.show();
  place(&label, 8, 144, 92, 13);  // nor does a width it is placed with
  EXPECT_EQ(label.width(), advance(label, "7"));
}

TEST(TLabel, WithoutAutoSizeItKeepsItsWidth) {
  TLabel label;
  label.setAutoSize(false);
  place(&label, 16, 456, 481, 13);
  label.setCaption("...");
  EXPECT_EQ(label.width(), 481);
  label.setCaption(std::string(200, 'W'));
  EXPECT_EQ(label.width(), 481);
}

// The rightmost column holding ink.
int inkRight(const QImage& image) {
  for (int x = image.width() - 1; x >= 0; --x) {
    for (int y = 0; y < image.height(); ++y) {
      if (qGray(image.pixel(x, y)) < 128) return x;
    }
  }
  // No column is dark enough, as in a blank image.
  return -1;
}

TEST(TLabel, ShowsTheCaptionAsItStandsNeverAsMarkupAndKeepsItsBytes) {
  TLabel label;
  label.setFont(programFont());
  label.resize(10, 13);
  label.setCaption("<b>x</b> \xb9");  // a Windows-1250 byte, as a file line may hold
  EXPECT_EQ(label.caption(), "<b>x</b> \xb9");
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  label.render(&image);
  // Ink further right than the whole tagged text is wide means that the tags were drawn as letters
  // and that the last byte was drawn after them.
  EXPECT_GT(inkRight(image), advance(label, "<b>x</b>"));
}

// The first and last rows holding ink.
std::pair<int, int> inkRows(const QImage& image) {
  int top = -1, bottom = -1;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      // A lighter limit than inkRight() uses, so that faint edges of accents and descenders count
      // too.
      if (qGray(image.pixel(x, y)) < 200) {
        if (top < 0) top = y;
        bottom = y;
        break;
      }
    }
  }
  return {top, bottom};
}

QImage rendered(TLabel& label) {
  QImage image(label.size(), QImage::Format_RGB32);
  image.fill(Qt::white);
  label.render(&image);
  return image;
}

TEST(TLabel, ALabelLowerThanItsFontsLineKeepsDescendersAndAccentsWhole) {
  for (const char* caption : {"Liczba plikow gjpqy,", "\xc5\x9a\xc5\xbb\xc3\x93 Zolw"}) {
    SCOPED_TRACE(caption);
    TLabel label;
    label.setFont(programFont());
    place(&label, 0, 0, 10, 40);
    label.setCaption(caption);
    const auto [tallTop, tallBottom] = inkRows(rendered(label));
    // Blank images would give -1 for both rows and so equal heights of 0; this check and the one
    // below rule that out.
    ASSERT_GE(tallTop, 0);
    label.resize(label.width(), 13);  // as the windows' labels are stored
    const auto [top, bottom] = inkRows(rendered(label));
    ASSERT_GE(top, 0);
    // The 40-pixel label gives the full height of the ink; at 13 pixels it may move, but no row of
    // it may be lost.
    EXPECT_EQ(bottom - top, tallBottom - tallTop);
  }
}

}  // namespace
}  // namespace toolkit

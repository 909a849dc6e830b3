/*
 * Checks that a window can be rendered into a PNG file by building a sample form, rendering it and
 * loading the picture back. The form carries fixed positions, a gauge at 37 and a two-coloured
 * checker picture, so that the colour of chosen pixels can be worked out in advance. The test
 * compares the picture's size and three such pixels, then expects a path in a missing folder to be
 * refused. Moving or resizing the panel, picture or gauge means working out those pixels again.
 */
#include "testing/widgets/render_to_png.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>

#include "toolkit/widgets/bit_button.h"
#include "toolkit/widgets/edit.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/program_font.h"
#include "toolkit/widgets/text_view/memo.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {
namespace {

QPixmap checkerPicture() {
  QImage picture(32, 32, QImage::Format_RGB32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      // Squares are 8 pixels wide and coloured by the parity of their column plus row: pixel 0, 0
      // gives 0 and is yellow, pixel 8, 0 gives 1 and is blue.
      picture.setPixel(x, y, ((x / 8 + y / 8) % 2) ? qRgb(0, 0, 160) : qRgb(255, 200, 0));
    }
  }
  return QPixmap::fromImage(picture);
}

// One control of each kind, laid out as the programs' windows are.
class SampleForm : public TForm {
 public:
  SampleForm() {
    setCaption("Sample");
    setClientSize(440, 260);
    place(panel, 8, 8, 180, 90);
    panel->setBevelInner(TPanelBevel::bvRaised);
    panel->setBevelOuter(TPanelBevel::bvLowered);
    // Positions count from the parent, so 8, 8 on the panel, itself at 8, 8, is 16, 16 in the
    // form.
    place(picture, 8, 8, 65, 57);
    picture->setStretch(true);
    picture->setPicture(checkerPicture());
    place(productName, 80, 8, 90, 40);
    productName->setFont(aboutFont(29, false));
    productName->setCaption("Quillet");
    place(countCaption, 200, 8, 92, 13);
    countCaption->setCaption("Plikow w katalogu :");
    place(gauge, 200, 30, 225, 17);
    gauge->setProgress(37);
    place(edit, 200, 56, 130, 21);
    edit->setTextBytes("wyrazenie");
    place(memo, 8, 104, 417, 80);
    // The \r\n forces the second line, which is then too long for a memo 417 pixels wide and has
    // to wrap.
    memo->setText(
        "Pierwsza linia tekstu\r\nDruga linia, dluga na tyle, ze zawija sie w "
        "widoku o szerokosci czterystu siedemnastu pikseli bez paskow przewijania.");
    place(button, 8, 192, 417, 25);
    button->setCaption("&Wykasuj pliki o tej samej zawartosci !!!!");
    place(helpButton, 264, 224, 75, 25);
    helpButton->setCaption("&O mnie");
    helpButton->setKind(TBitBtnKind::bkHelp);
    place(cancelButton, 352, 224, 75, 25);
    cancelButton->setCaption("&Koniec");
    cancelButton->setKind(TBitBtnKind::bkCancel);
  }

  // Member initializers run in declaration order and before the constructor body. The panel must
  // therefore stay ahead of picture and productName, which take it as their parent.
  TPanel* panel = new TPanel(this);
  TImage* picture = new TImage(panel);
  TLabel* productName = new TLabel(panel);
  TLabel* countCaption = new TLabel(this);
  TGauge* gauge = new TGauge(this);
  TEdit* edit = new TEdit(this);
  TMemo* memo = new TMemo(this);
  TButton* button = new TButton(this);
  TBitBtn* helpButton = new TBitBtn(this);
  TBitBtn* cancelButton = new TBitBtn(this);
};

// Set TOOLKIT_RENDER_DIR to keep the picture for a look.
TEST(RenderToPng, WritesTheWholeClientAreaWithEveryControl) {
  QTemporaryDir temporary;
  const char* keep = std::getenv("TOOLKIT_RENDER_DIR");
  // The temporary folder and its picture vanish at the end of the test, while a folder named by
  // the variable keeps the file.
  const QString folder = keep ? QString::fromLocal8Bit(keep) : temporary.path();
  const QString path = QDir(folder).filePath("sample_form.png");

  SampleForm form;
  ASSERT_TRUE(renderToPng(form, path));
  const QImage image(path);
  // Stops before the pixel checks, whose coordinates make sense only in a picture of this size.
  ASSERT_EQ(image.size(), QSize(440, 260));
  // The gauge's bar (37% of 223 pixels) and the picture stretched over 65 x 57.
  EXPECT_EQ(image.pixel(200 + 5, 30 + 3), qRgb(0, 0, 0));
  // The gauge is 225 wide, 223 inside its border, and 37% of that is about 82 pixels: offset 5
  // lies in the black bar, offset 200 in the white rest.
  EXPECT_EQ(image.pixel(200 + 200, 30 + 3), qRgb(255, 255, 255));
  // Offset 24, 4 in the stretched picture comes from about 24 * 32 / 65 = 11 and 4 * 32 / 57 = 2
  // in the source. That is column 1, row 0 of the checker, an odd sum and so blue.
  EXPECT_EQ(image.pixel(8 + 8 + 24, 8 + 8 + 4), qRgb(0, 0, 160));
  // Missing folders are not created on the way; the failure is told by the return value.
  EXPECT_FALSE(renderToPng(form, QDir(folder).filePath("missing/folder/x.png")));
}

}  // namespace
}  // namespace toolkit

// Both windows as laid out: every control where its layout puts it, with its
// caption, in the program's fonts, in tab order, nothing cut off, and drawn.
#include <QComboBox>
#include <QImage>
#include <QScrollBar>

#include "quillet/core/output_folder.h"
#include "testing/widgets/offscreen_fonts.h"
#include "testing/widgets/render_to_png.h"
#include "testing/widgets/text_overflows.h"
#include "tests/quillet/window/quillet_window_fixture.h"
#include "toolkit/widgets/program_font.h"

namespace {

// One row of an expected layout. Only labels and buttons have their text compared, so nullptr
// belongs to controls of other kinds.
struct Placed {
  const char* name;
  QRect bounds;      // a label's width is that of its caption unless fixed
  const char* text;  // the caption as shown, nullptr for none
};

// Checks each control's bounds and caption; labels that size themselves must
// be as wide as their caption.
void expectLayout(QWidget& window, const std::vector<Placed>& table) {
  for (const Placed& placed : table) {
    SCOPED_TRACE(placed.name);
    auto* control = window.findChild<QWidget*>(placed.name);
    // Ends this function at the first missing control, leaving the later rows unchecked; the
    // calling test still goes on.
    ASSERT_NE(control, nullptr);
    QRect expected = placed.bounds;
    if (auto* label = dynamic_cast<toolkit::TLabel*>(control)) {
      EXPECT_EQ(label->text(), placed.text);
      // Text width depends on the font in use, so for a self-sizing label the width in the table
      // is replaced by the measured one. Label1 of the main window is listed as 139 wide, yet only
      // its 16, 248 and height 13 are compared as written.
      if (label->autoSize()) expected.setWidth(label->textWidth());
    } else if (auto* button = dynamic_cast<QAbstractButton*>(control)) {
      EXPECT_EQ(button->text(), placed.text);
    }
    // Geometry is relative to the parent widget, so controls on a panel are listed in the panel's
    // coordinates.
    EXPECT_EQ(control->geometry(), expected);
  }
}

// Where a label's letters are drawn, in its parent's coordinates.
QRect inkOf(const toolkit::TLabel& label) {
  const QFontMetrics metrics(label.font());
  // The tight rectangle is measured from the baseline, with the tops of letters at negative y, so
  // the ascent moves it down into the label. With a label at y 40, an ascent of 20 and letters
  // reaching up to -15, the ink starts at 40 + 20 - 15 = 45.
  return metrics.tightBoundingRect(label.text())
      .translated(label.x(), label.y() + metrics.ascent());
}

// A self-sizing label may also reach into the box of a label beside it as
// long as their letters stay apart: the About dialog stacks its product name
// and version so that their boxes overlap.
bool lettersStayApart(QWidget& window, const QString& name) {
  const auto* label = window.findChild<toolkit::TLabel*>(name);
  // A false result lets the overflow be reported. That covers controls that are not labels, labels
  // of fixed size, whose text really is limited by their box, and labels without a parent to spill
  // into.
  if (!label || !label->autoSize() || !label->parentWidget()) return false;
  const QRect ink = inkOf(*label);
  // Letters that leave the parent would be clipped by it, whatever the siblings do.
  if (!label->parentWidget()->rect().contains(ink)) return false;
  // Only visible siblings can collide with the letters, so the search stays among direct children
  // and passes over hidden ones.
  for (const auto* other :
       label->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
    if (other == label || other->isHidden()) continue;
    const auto* otherLabel = dynamic_cast<const toolkit::TLabel*>(other);
    // A sibling label counts by its letters alone, any other control by its full box. ProductName
    // spans y 8 to 47 while Version begins at y 40, so eight rows of their boxes overlap;
    // comparing boxes would reject that pair even with the letters apart.
    const QRect taken = otherLabel ? inkOf(*otherLabel) : other->geometry();
    if (ink.intersects(taken)) return false;
  }
  return true;
}

void expectNothingCutOff(QWidget& window) {
  for (const auto& overflow : toolkit::textOverflows(window)) {
    // An overflow is forgiven only if the letters are still fully visible; each remaining one is
    // reported, without stopping at the first.
    if (lettersStayApart(window, overflow.control)) continue;
    ADD_FAILURE() << overflow.control.toStdString() << " needs " << overflow.needed
                  << " pixels for \"" << overflow.text.toStdString() << "\", has "
                  << overflow.available;
  }
}

using WindowLayoutTest = QuilletWindowTest;

TEST_F(WindowLayoutTest, MainWindowControlsAreWhereTheLayoutPutsThem) {
  TForm1& window = start();
  EXPECT_EQ(window.windowTitle(), "Quillet v.2.1");
  EXPECT_EQ(window.size(), QSize(501, 511));
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(window.windowIcon().isNull());

  expectLayout(window, {
                           {"Label1", {16, 248, 139, 13}, "Zawartosc pliku tekstowego :"},
                           {"Label2", {16, 8, 88, 13}, "Lokalizacji plikow :"},
                           {"Label3", {16, 416, 128, 13}, "Liczba plikow w katalogu : "},
                           {"pliki", {152, 416, 9, 13}, "0"},
                           {"Label4", {16, 456, 481, 13}, "..."},
                           {"Label5", {16, 440, 73, 13}, "Zawartosc linii :"},
                           {"Label6", {88, 480, 9, 13}, "..."},
                           {"Label7", {16, 480, 67, 13}, "Nazwa pliku : "},
                           {"Gauge1", {16, 224, 465, 17}, nullptr},
                           {"FileListBox1", {312, 24, 169, 177}, nullptr},
                           {"DirectoryListBox1", {16, 24, 289, 177}, nullptr},
                           {"DriveComboBox1", {16, 200, 289, 19}, nullptr},
                           {"Memo1", {16, 264, 465, 113}, nullptr},
                           {"edit1", {16, 384, 273, 21}, nullptr},
                           {"Button1", {296, 384, 81, 25}, "Szukaj w &pliku"},
                           {"Button2", {384, 384, 97, 25}, "Szukaj w &katalogu"},
                           {"BitBtn1", {408, 480, 75, 25}, "K&oniec"},
                           {"BitBtn2", {328, 480, 75, 25}, "&O mnie"},
                           {"FilterComboBox1", {312, 200, 169, 21}, nullptr},
                       });
  // Being of fixed size, Label4 has its width of 481 compared literally by the table above.
  EXPECT_FALSE(window.Label4->autoSize());

  // Later controls lie on top: the order of the children is the creation order.
  QStringList creationOrder;
  // Qt keeps children in stacking order, which is the order of creation unless something is raised
  // or lowered. Children without a name are not part of the stored layout and are left out.
  for (QObject* child : window.children()) {
    if (!child->objectName().isEmpty()) creationOrder << child->objectName();
  }
  EXPECT_EQ(
      creationOrder,
      QStringList({"Label1", "Label2", "Label3", "pliki", "Label4", "Label5", "Label6", "Label7",
                   "Gauge1", "FileListBox1", "DirectoryListBox1", "DriveComboBox1", "Memo1",
                   "edit1", "Button1", "Button2", "BitBtn1", "BitBtn2", "FilterComboBox1"}));
}

TEST_F(WindowLayoutTest, MainWindowControlsBehaveAsStored) {
  TForm1& window = start();
  EXPECT_TRUE(window.FileListBox1->multiSelect());
  EXPECT_EQ(window.FileListBox1->rowHeight(), 13);
  EXPECT_EQ(window.DirectoryListBox1->rowHeight(), 16);
  EXPECT_TRUE(window.Memo1->isReadOnly());
  EXPECT_FALSE(window.Memo1->wordWrap());
  EXPECT_EQ(window.Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(window.Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(window.BitBtn1->kind(), toolkit::TBitBtnKind::bkCancel);
  EXPECT_EQ(window.BitBtn2->kind(), toolkit::TBitBtnKind::bkHelp);
  EXPECT_EQ(window.cancelButton(), window.BitBtn1);
  // No push button of the main window is the default, unlike OKButton in the About dialog.
  for (auto* button : window.findChildren<QPushButton*>()) {
    EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
  }
  // The filter alternates descriptions and masks, divided by bars. Its four parts make two
  // entries, and entry 0 being current explains the *.txt mask expected of FileListBox1.
  EXPECT_EQ(window.FilterComboBox1->filter(),
            "Pliki tekstowe ( *.txt )|*.txt|Wszystkie pliki ( *.* )|*.*");
  EXPECT_EQ(window.FilterComboBox1->count(), 2);
  EXPECT_EQ(window.FilterComboBox1->currentIndex(), 0);
  EXPECT_EQ(window.FileListBox1->mask(), "*.txt");

  // Tab visits the controls in the stored order, and comes round again.
  QStringList tabOrder;
  QWidget* control = window.FileListBox1;
  // Qt's focus chain is a ring that also runs through labels, inner widgets and the window itself,
  // so only widgets accepting Tab are recorded. The test comes after the step because the walk
  // starts on the very widget that ends it.
  do {
    if (control->focusPolicy() & Qt::TabFocus) tabOrder << control->objectName();
    control = control->nextInFocusChain();
  } while (control != window.FileListBox1);
  EXPECT_EQ(tabOrder,
            QStringList({"FileListBox1", "DirectoryListBox1", "DriveComboBox1", "Memo1", "edit1",
                         "Button1", "Button2", "BitBtn1", "BitBtn2", "FilterComboBox1"}));
}

TEST_F(WindowLayoutTest, AboutDialogControlsAreWhereTheLayoutPutsThem) {
  // Called for its side effect: it builds the dialog along with the main window and sets AboutBox.
  start();
  TAboutBox& dialog = *AboutBox;
  EXPECT_EQ(dialog.windowTitle(), "About");
  EXPECT_EQ(dialog.size(), QSize(303, 213));
  // Equal minimum and maximum sizes are what keep the user from resizing the dialog.
  EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
  EXPECT_FALSE(dialog.isVisible());

  // The output folder as the About dialog names it on this system.
  const std::string outputFolderText =
      "\"  " + std::string(quillet::outputFolderShortName()) + " \"";
  // The Label2 row points into outputFolderText, so that string must stay a named variable that
  // lives through the call. The search by name is recursive, which is how controls lying on Panel1
  // are found from the dialog.
  expectLayout(
      dialog,
      {
          {"Panel1", {8, 8, 289, 169}, nullptr},
          {"ProgramIcon", {8, 8, 65, 57}, nullptr},
          {"ProductName", {80, 8, 181, 40}, "Quillet"},
          {"Version", {136, 40, 63, 30}, "v. 2.1"},
          {"Copyright", {8, 80, 263, 13}, "Copyright (C) Quillet. Wszelkie prawa zastrzezone."},
          {"Comments", {8, 112, 274, 13}, "Program znajduje w wybranych plikach zadane wyrazenia,"},
          {"Label1", {8, 128, 257, 13}, "nastepnie zapisuje je ze zmieniona nazwa w katalogu :"},
          {"Label2", {88, 144, 112, 13}, outputFolderText.c_str()},
          {"OKButton", {111, 180, 75, 25}, "OK"},
      });
  for (const char* onPanel :
       {"ProgramIcon", "ProductName", "Version", "Copyright", "Comments", "Label1", "Label2"}) {
    // The parent decides what the bounds above mean: with Panel1 at 8, 8, Version at 136, 40 lies
    // at 144, 48 in the dialog.
    EXPECT_EQ(dialog.findChild<QWidget*>(onPanel)->parentWidget(), dialog.Panel1) << onPanel;
  }
  EXPECT_EQ(dialog.Panel1->bevelInner(), toolkit::TPanelBevel::bvRaised);
  EXPECT_EQ(dialog.Panel1->bevelOuter(), toolkit::TPanelBevel::bvLowered);
  EXPECT_TRUE(dialog.ProgramIcon->stretch());
  EXPECT_EQ(dialog.ProgramIcon->picture().size(), QSize(32, 32));
  EXPECT_TRUE(dialog.OKButton->isDefault());
}

TEST_F(WindowLayoutTest, TextsUseTheProgramFontsAndNothingIsCutOff) {
  // Without fonts neither the family names nor the text widths checked below would mean anything.
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  TForm1& window = start();
  for (QWidget* control : window.findChildren<QWidget*>()) {
    // Unnamed widgets are inner parts of other controls, such as the viewport of a scrolling view,
    // and need not carry the program font.
    if (control->objectName().isEmpty()) continue;
    SCOPED_TRACE(control->objectName().toStdString());
    EXPECT_EQ(toolkit::fontFamilyInUse(*control), "Nimbus Sans");
    EXPECT_EQ(control->font().pixelSize(), 11);
  }
  // These two labels are the exceptions to the 11 pixel font, and their larger letters are why
  // their boxes overlap.
  const struct {
    QWidget* label;
    int pixelSize;
    bool bold;
  } aboutFonts[] = {{AboutBox->ProductName, 29, false}, {AboutBox->Version, 21, true}};
  for (const auto& expected : aboutFonts) {
    SCOPED_TRACE(expected.label->objectName().toStdString());
    EXPECT_EQ(toolkit::fontFamilyInUse(*expected.label), "Comic Neue");
    EXPECT_EQ(expected.label->font().pixelSize(), expected.pixelSize);
    EXPECT_EQ(expected.label->font().bold(), expected.bold);
  }
  for (QWidget* control :
       std::initializer_list<QWidget*>{AboutBox->Comments, AboutBox->Copyright, AboutBox->Label1,
                                       AboutBox->Label2, AboutBox->OKButton}) {
    EXPECT_EQ(toolkit::fontFamilyInUse(*control), "Nimbus Sans");
  }

  // Runs after the font checks because the widths needed depend on those fonts; a substituted font
  // then shows up as the first failure.
  expectNothingCutOff(window);
  expectNothingCutOff(*AboutBox);
}

TEST_F(WindowLayoutTest, BothWindowsRenderToPictures) {
  start();
  const struct {
    QWidget* window;
    const char* file;
    QSize size;
  } renders[] = {{Form1, "main.png", {501, 511}}, {AboutBox, "about.png", {303, 213}}};
  for (const auto& render : renders) {
    const QString path = QString::fromStdString((home.path() / render.file).string());
    // The pictures go into the temporary home folder. A failure here ends the test, so the second
    // window is not tried.
    ASSERT_TRUE(toolkit::renderToPng(*render.window, path));
    const QImage picture(path);
    // The file is loaded back from disk, and one that cannot be read gives a null image of size 0
    // x 0, which fails here too.
    EXPECT_EQ(picture.size(), render.size);
  }
}

}  // namespace

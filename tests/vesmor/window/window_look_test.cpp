// How both windows look: every control where the stored layouts put it, the
// fonts really used, and no caption wider than its room.

#include <QPushButton>
#include <QScrollArea>

#include "testing/widgets/offscreen_fonts.h"
#include "testing/widgets/text_overflows.h"
#include "tests/vesmor/window/main_window_fixture.h"
#include "toolkit/widgets/bit_button.h"
#include "toolkit/widgets/program_font.h"

namespace {

using WindowLookTest = MainWindowTest;

// One row of a layout table: an object name and the left, top, width and height expected for it,
// relative to the control's own parent as pos() and geometry() give them.
struct Bounds {
  const char* name;
  QRect rect;
};

// A label sizes itself to its text: its stored width is that of its stored
// caption, so only its place and height are checked, and that it fits its text.
void expectLaidOut(const QWidget& window, const std::vector<Bounds>& table) {
  for (const auto& [name, rect] : table) {
    // The search goes through nested children too, so a control inside a panel is found from its
    // window.
    const auto* control = window.findChild<QWidget*>(name);
    // A fatal assertion leaves only this function: the rows after a missing control go unchecked,
    // but the calling test carries on.
    ASSERT_NE(control, nullptr) << name;
    const auto* label = dynamic_cast<const toolkit::TLabel*>(control);
    if (label && label->autoSize()) {
      EXPECT_EQ(control->pos(), rect.topLeft()) << name;
      EXPECT_EQ(control->height(), rect.height()) << name;
      EXPECT_EQ(control->width(), label->textWidth()) << name;
    } else {
      EXPECT_EQ(control->geometry(), rect) << name;
    }
  }
}

// Turns each overflow into a line such as: Label3 "Nr : 5" needs 40 of 9. Comparing the lines with
// an empty list makes a failing test print which captions are too wide and by how much.
std::vector<std::string> overflowsOf(const QWidget& window) {
  std::vector<std::string> found;
  for (const auto& overflow : toolkit::textOverflows(window)) {
    found.push_back(overflow.control.toStdString() + " \"" + overflow.text.toStdString() +
                    "\" needs " + std::to_string(overflow.needed) + " of " +
                    std::to_string(overflow.available));
  }
  return found;
}

// Memo1 and Memo2 share one rectangle, so geometry alone can't tell which of them shows; the
// stacking order is checked as well.
TEST_F(WindowLookTest, MainWindowControlsLieWhereTheLayoutPutsThemWithMemo1OverMemo2) {
  start();
  expectLaidOut(*form, {{"Label1", {8, 144, 92, 13}},
                        {"pliki", {104, 144, 9, 13}},
                        {"Label2", {8, 184, 68, 13}},
                        {"Gauge1", {8, 160, 417, 17}},
                        {"Label3", {80, 184, 9, 13}},
                        {"Memo2", {8, 200, 417, 129}},
                        {"FileListBox1", {280, 8, 145, 113}},
                        {"DirectoryListBox1", {8, 8, 265, 113}},
                        {"DriveComboBox1", {8, 120, 265, 19}},
                        {"FilterComboBox1", {280, 120, 145, 21}},
                        {"Memo1", {8, 200, 417, 129}},
                        {"Button1", {8, 336, 417, 25}},
                        {"BitBtn1", {264, 368, 75, 25}},
                        {"BitBtn2", {352, 368, 75, 25}},
                        {"Button2", {40, 336, 75, 25}}});
  // Qt keeps sibling widgets in stacking order in the parent's child list, and raise() or lower()
  // moves a widget within it.
  const QObjectList& stack = form->Memo1->parentWidget()->children();
  EXPECT_GT(stack.indexOf(form->Memo1), stack.indexOf(form->Memo2));  // later lies on top

  EXPECT_EQ(form->windowTitle(), "Vesmor v.1.0");
  EXPECT_EQ(form->size(), QSize(440, 399));
  // text() returns the caption with its "&", which marks the next letter as the shortcut, so the
  // expected strings contain it.
  EXPECT_EQ(form->Button1->text(), "&Wykasuj pliki o tej samej zawartosci !!!!");
  EXPECT_EQ(form->BitBtn1->text(), "&O mnie");
  EXPECT_EQ(form->BitBtn2->text(), "&Koniec");
  EXPECT_EQ(form->BitBtn1->kind(), toolkit::TBitBtnKind::bkHelp);
  EXPECT_EQ(form->BitBtn2->kind(), toolkit::TBitBtnKind::bkCancel);
  EXPECT_EQ(form->cancelButton(), form->BitBtn2);
  EXPECT_EQ(form->FileListBox1->rowHeight(), 13);
  EXPECT_EQ(form->DirectoryListBox1->rowHeight(), 16);
  EXPECT_EQ(form->FilterComboBox1->count(), 2);
  EXPECT_EQ(form->FilterComboBox1->itemText(1), "Wszystkie pliki ( *.* )");
  EXPECT_TRUE(form->Memo1->wordWrap());
  EXPECT_TRUE(form->Memo2->wordWrap());
  EXPECT_TRUE(form->Memo1->isReadOnly());
  EXPECT_FALSE(form->windowIcon().isNull());
}

// For a label that sizes itself, the width in its row isn't compared: Label4's 168 counts only if
// auto-size is off.
TEST_F(WindowLookTest, AboutControlsLieWhereTheLayoutPutsThem) {
  start(false);
  expectLaidOut(*aboutBox, {{"Panel1", {8, 8, 281, 217}},
                            {"ProgramIcon", {8, 8, 65, 57}},
                            {"ProductName", {96, 8, 126, 49}},
                            {"Version", {136, 48, 49, 27}},
                            {"Copyright", {8, 104, 260, 13}},
                            {"Label1", {8, 128, 260, 13}},
                            {"Label2", {8, 144, 255, 13}},
                            {"Label3", {120, 168, 53, 13}},
                            {"Label4", {56, 184, 168, 13}},
                            {"Label5", {80, 200, 131, 13}},
                            {"OKButton", {119, 228, 75, 25}}});
  EXPECT_EQ(aboutBox->Panel1->bevelInner(), toolkit::TPanelBevel::bvRaised);
  EXPECT_EQ(aboutBox->Panel1->bevelOuter(), toolkit::TPanelBevel::bvLowered);
  // The picture is smaller than its 65 by 57 control, so the stretch flag checked next decides
  // whether it fills the room.
  EXPECT_EQ(aboutBox->ProgramIcon->picture().size(), QSize(32, 32));
  EXPECT_TRUE(aboutBox->ProgramIcon->stretch());
  EXPECT_EQ(aboutBox->Label4->caption(), "PROGRAM NIE KASUJE PLIKOW ");
  EXPECT_EQ(aboutBox->Label5->caption(), "\"TYLKO DO ODCZYTU\" !!!");
  EXPECT_TRUE(aboutBox->OKButton->isDefault());
}

TEST_F(WindowLookTest, EveryCaptionFitsItsRoomAlsoWithLongCountsAndNames) {
  // Caption widths come from font metrics, so without fonts the comparison would say nothing about
  // the layout. The skip also ends the test.
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  start();
  EXPECT_EQ(overflowsOf(*form), std::vector<std::string>{});
  // The first pass used the captions as they stood after start(); a six-digit count and a long
  // file name now test the same room with wide values.
  form->pliki->setCaption("100000");
  form->Label3->setCaption("Nr : 100000 - sprawozdanie finansowe za rok 2023 (kopia).txt");
  EXPECT_EQ(overflowsOf(*form), std::vector<std::string>{});
  EXPECT_EQ(overflowsOf(*aboutBox), std::vector<std::string>{});
}

TEST_F(WindowLookTest, TheWindowsUseTheProgramFontAndAboutsNameAndVersionComicNeue) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  start();
  // The element type is spelled out because the controls are pointers to different classes, from
  // which no common type would be deduced.
  for (const QWidget* control : std::initializer_list<const QWidget*>{
           form->Label1, form->pliki, form->Memo1, form->FileListBox1, form->Button1,
           aboutBox->Label1, aboutBox->OKButton}) {
    // Asks for the family in use, since QFont::family() returns the requested name even when
    // another font was substituted.
    EXPECT_EQ(toolkit::fontFamilyInUse(*control), "Nimbus Sans")
        << control->objectName().toStdString();
    // pixelSize() is -1 for a font sized in points, so this also checks that the size was set in
    // pixels.
    EXPECT_EQ(control->font().pixelSize(), 11) << control->objectName().toStdString();
  }
  // Only the first pair names its type; the second is converted to it, so both labels need the
  // same pointer type.
  for (const auto& [label, pixels] :
       {std::pair{aboutBox->ProductName, 35}, {aboutBox->Version, 19}}) {
    EXPECT_EQ(toolkit::fontFamilyInUse(*label), "Comic Neue");
    EXPECT_EQ(label->font().pixelSize(), pixels);
    EXPECT_TRUE(label->font().bold());
  }
}

}  // namespace

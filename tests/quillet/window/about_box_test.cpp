// The About dialog, shown from the main window's About button.
#include "testing/widgets/modal_driver.h"
#include "tests/quillet/window/quillet_window_fixture.h"

namespace {

using AboutBoxTest = QuilletWindowTest;

TEST_F(AboutBoxTest, EnterClosesItEscDoesNothingAndItIsTheSameDialogEachTime) {
  TForm1& window = start();
  window.show();
  std::vector<QWidget*> shown;
  bool visibleAfterEsc = false;
  // Esc goes first and visibility is read before Return, which closes the dialog and lets the call
  // that opened it return.
  const auto pressEscThenEnter = [&](QWidget& modal) {
    shown.push_back(&modal);
    QTest::keyClick(&modal, Qt::Key_Escape);
    visibleAfterEsc = modal.isVisible();
    QTest::keyClick(&modal, Qt::Key_Return);
  };

  // Has to be set up before the click, which does not come back until the modal dialog is closed.
  toolkit::whenModalShown(pressEscThenEnter);
  QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
  EXPECT_TRUE(visibleAfterEsc);
  EXPECT_FALSE(AboutBox->isVisible());

  // Reset so that the first round's value cannot pass for the second's.
  visibleAfterEsc = false;
  toolkit::whenModalShown(pressEscThenEnter);
  QTest::keyClick(window.BitBtn2, Qt::Key_Space);
  EXPECT_TRUE(visibleAfterEsc);
  EXPECT_FALSE(AboutBox->isVisible());

  EXPECT_EQ(shown, (std::vector<QWidget*>{AboutBox, AboutBox}));
  EXPECT_TRUE(window.isVisible());
  EXPECT_TRUE(calls().empty());
}

TEST_F(AboutBoxTest, TheOkButtonAndTheCloseBoxCloseIt) {
  start();
  for (const auto& closeIt : std::initializer_list<std::function<void(QWidget&)>>{
           [](QWidget&) { QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton); },
           [](QWidget& modal) { modal.close(); }}) {
    // Armed anew for each way of closing, because the handler called next blocks until the dialog
    // is gone.
    toolkit::whenModalShown(closeIt);
    Form1->BitBtn2Click(Form1->BitBtn2);
    EXPECT_FALSE(AboutBox->isVisible());
  }
}

}  // namespace

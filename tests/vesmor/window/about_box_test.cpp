#include "vesmor/window/about_box.h"

#include "testing/widgets/modal_driver.h"
#include "tests/vesmor/window/main_window_fixture.h"
#include "toolkit/widgets/dialog.h"

namespace {

using AboutBoxTest = MainWindowTest;

// What one showing of the About dialog looked like.
struct Showing {
  QWidget* modal = nullptr;
  QString caption;
  bool visibleAfterEsc = false;
  QWidget* focus = nullptr;
};

// Closes the next modal window by Esc and then Enter, noting what it saw.
void closeByEscThenEnter(Showing& showing) {
  toolkit::whenModalShown([&showing](QWidget& modal) {
    showing.modal = &modal;
    showing.caption = modal.windowTitle();
    if (QTest::qWaitForWindowActive(&modal)) showing.focus = QApplication::focusWidget();
    QTest::keyClick(&modal, Qt::Key_Escape);
    showing.visibleAfterEsc = modal.isVisible();
    QTest::keyClick(&modal, Qt::Key_Return);
  });
}

TEST_F(AboutBoxTest, TheHelpButtonShowsTheSameDialogEachTimeEnterClosesItAndEscDoesNot) {
  start();
  Showing first, second;
  form->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  closeByEscThenEnter(first);
  // An access key presses its button as a click does, after a short delay.
  QTest::keyClick(form->FileListBox1, Qt::Key_O, Qt::AltModifier);
  ASSERT_TRUE(QTest::qWaitFor([&] { return first.modal && !aboutBox->isVisible(); }));
  closeByEscThenEnter(second);
  QTest::keyClick(form->BitBtn1, Qt::Key_Return);  // Enter presses the focused button

  for (const Showing* showing : {&first, &second}) {
    EXPECT_EQ(showing->modal, aboutBox.get());
    EXPECT_EQ(showing->caption, "About");
    EXPECT_TRUE(showing->visibleAfterEsc);
    EXPECT_EQ(showing->focus, aboutBox->OKButton);
  }
  EXPECT_FALSE(aboutBox->isVisible());
  EXPECT_TRUE(form->isVisible());
  EXPECT_TRUE(boxes.calls().empty());
}

TEST_F(AboutBoxTest, PressingOkEndsTheShowingWithTheCancelResultOfClosing) {
  start();
  toolkit::whenModalShown([this](QWidget&) { aboutBox->OKButton->click(); });
  EXPECT_EQ(aboutBox->showModal(), toolkit::mrCancel);
  EXPECT_FALSE(aboutBox->isVisible());
}

}  // namespace

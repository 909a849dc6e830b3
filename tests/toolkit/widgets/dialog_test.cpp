/*
 * Checks how a modal dialog can be closed and which result it then returns, whether by keyboard,
 * button or close box. The tests that show it hand a callback to the modal driver and then enter
 * the blocking showModal() call. The callback runs while the dialog is up and has to bring about
 * its closing, or the call would not return.
 */
#include "toolkit/widgets/dialog.h"

#include <gtest/gtest.h>

#include <QTest>

#include "testing/widgets/modal_driver.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {
namespace {

// An About-like dialog: one default OK button whose handler closes it.
class DialogTest : public testing::Test {
 protected:
  DialogTest() {
    dialog_.setCaption("About");
    dialog_.setClientSize(298, 253);
    place(okButton_, 119, 228, 75, 25);
    okButton_->setCaption("OK");
    dialog_.setDefaultButton(okButton_);
    // close() is called without setting a modal result, so a dialog closed by OK returns mrCancel.
    okButton_->onClick = [this](QObject*) {
      ++okClicks_;
      dialog_.close();
    };
  }

  // Shows the dialog modally, runs `whileShown` inside, returns the result.
  int showModal(std::function<void(QWidget&)> whileShown) {
    // The order matters: the second call blocks, so the callback has to be in place first.
    whenModalShown(std::move(whileShown));
    return dialog_.showModal();
  }

  TDialog dialog_;
  TButton* okButton_ = new TButton(&dialog_);
  int okClicks_ = 0;
};

TEST_F(DialogTest, EnterPressesTheDefaultButtonWhileEscDoesNothing) {
  bool visibleAfterEsc = false;
  const int result = showModal([&](QWidget& modal) {
    QTest::keyClick(&modal, Qt::Key_Escape);
    // Recorded while the dialog is up, because it is hidden by the time showModal() returns.
    visibleAfterEsc = modal.isVisible();
    QTest::keyClick(&modal, Qt::Key_Return);
  });
  EXPECT_TRUE(visibleAfterEsc);
  EXPECT_EQ(okClicks_, 1);
  EXPECT_EQ(result, mrCancel);
  EXPECT_FALSE(dialog_.isVisible());
}

TEST_F(DialogTest, IsTheSameDialogEachTimeItIsShownAndTheCloseBoxClosesIt) {
  QWidget* shown[2] = {};
  EXPECT_EQ(showModal([&](QWidget& modal) {
              shown[0] = &modal;
              okButton_->click();
            }),
            mrCancel);
  EXPECT_EQ(showModal([&](QWidget& modal) {
              shown[1] = &modal;
              modal.close();  // as the close box does
            }),
            mrCancel);
  EXPECT_EQ(shown[0], &dialog_);
  EXPECT_EQ(shown[1], &dialog_);
  // Only the first showing pressed OK; the close box goes past the button's handler.
  EXPECT_EQ(okClicks_, 1);
}

TEST_F(DialogTest, EscPressesACancelButtonWhenTheDialogHasOne) {
  auto* cancelButton = new TButton(&dialog_);
  int cancels = 0;
  cancelButton->onClick = [&](QObject*) {
    ++cancels;
    // Setting the modal result is enough to end showModal(); this handler does not call close().
    dialog_.setModalResult(mrCancel);
  };
  dialog_.setCancelButton(cancelButton);
  showModal([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
  EXPECT_EQ(cancels, 1);
  EXPECT_EQ(okClicks_, 0);
}

TEST_F(DialogTest, HasAFixedClientSizeAndOnlyACloseBox) {
  // Equal minimum and maximum sizes are what stops the user from resizing a Qt window.
  EXPECT_EQ(dialog_.minimumSize(), QSize(298, 253));
  EXPECT_EQ(dialog_.maximumSize(), QSize(298, 253));
  const Qt::WindowFlags flags = dialog_.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

}  // namespace
}  // namespace toolkit

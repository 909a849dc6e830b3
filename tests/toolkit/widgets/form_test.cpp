/*
 * Checks a top-level form's Esc handling, title bar buttons and placement on screen, then the
 * layout helpers used to set up windows. The fixture gives the form an edit field and a button
 * that counts its presses, but leaves the choice of cancel button to each test.
 */
#include "toolkit/widgets/form.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
#include <QTest>

#include "toolkit/widgets/bit_button.h"
#include "toolkit/widgets/edit.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {
namespace {

class FormTest : public testing::Test {
 protected:
  FormTest() {
    place(edit_, 8, 8, 100, 21);
    place(exitButton_, 8, 40, 75, 25);
    // The kind alone does not tie the button to Esc; that takes setCancelButton().
    exitButton_->setKind(TBitBtnKind::bkCancel);
    exitButton_->onClick = [this](QObject*) { ++exits_; };
  }

  TForm form_;
  TEdit* edit_ = new TEdit(&form_);
  TBitBtn* exitButton_ = new TBitBtn(&form_);
  int exits_ = 0;
};

TEST_F(FormTest, EscPressesTheCancelButtonFromAnyControlUnlessItIsHidden) {
  form_.setCancelButton(exitButton_);
  form_.show();
  QTest::keyClick(edit_, Qt::Key_Escape);
  EXPECT_EQ(exits_, 1);
  QTest::keyClick(&form_, Qt::Key_Escape);
  EXPECT_EQ(exits_, 2);
  // A hidden button is not pressed, so the count stays at 2.
  exitButton_->hide();
  QTest::keyClick(edit_, Qt::Key_Escape);
  EXPECT_EQ(exits_, 2);
}

TEST_F(FormTest, EscDoesNothingWithoutACancelButton) {
  form_.show();
  QTest::keyClick(edit_, Qt::Key_Escape);
  EXPECT_EQ(exits_, 0);
  EXPECT_TRUE(form_.isVisible());
}

TEST_F(FormTest, HasACloseBoxButNoMinimiseOrMaximiseBox) {
  const Qt::WindowFlags flags = form_.windowFlags();
  EXPECT_TRUE(flags.testFlag(Qt::WindowCloseButtonHint));
  EXPECT_TRUE(flags.testFlag(Qt::WindowTitleHint));
  EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
  EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(FormTest, IsCentredOnThePrimaryScreenWhenFirstShownOnly) {
  form_.setCaption("Vesmor v.1.0");
  form_.setClientSize(440, 399);
  form_.show();
  const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
  // Off screen there is no frame: the window's position is its client area's.
  const QRect outer(form_.pos(),
                    form_.size() + QSize(2 * kFrameBorder, 2 * kFrameBorder + kCaptionHeight));
  // Allows for rounding when odd sizes and margins are halved, over both axes together.
  EXPECT_LE((outer.center() - area.center()).manhattanLength(), 2);
  EXPECT_EQ(form_.size(), QSize(440, 399));
  EXPECT_EQ(form_.windowTitle(), "Vesmor v.1.0");

  form_.hide();
  // A position set after the first show must survive hiding and showing, so centring happens once.
  form_.move(10, 20);
  form_.show();
  EXPECT_EQ(form_.pos(), QPoint(10, 20));
}

// The width loses 8 and the height 27: 448 - 8 = 440 and 426 - 27 = 399. The lowest button ends at
// 393, which leaves 6 pixels below it.
TEST(WindowLayout, OuterSizeLosesTheClassicFrameSoTheStoredControlsFit) {
  // Vesmor's main window: 448 x 426 outside, its lowest button ends at 393.
  EXPECT_EQ(clientSizeForOuter(QSize(448, 426)), QSize(440, 399));
}

TEST(WindowLayout, TabVisitsControlsInTheGivenOrder) {
  TForm form;
  auto* first = new TEdit(&form);
  auto* second = new TEdit(&form);
  auto* third = new TEdit(&form);
  auto* fourth = new TEdit(&form);
  // Differs from the order of creation, which is Qt's default, so a call without effect would fail
  // the test.
  applyTabOrder({fourth, second, third, first});
  const std::vector<QWidget*> expected = {fourth, second, third, first};
  std::vector<QWidget*> chain;
  // The focus chain is a ring that also holds widgets that take no focus, such as plain
  // containers, and those are skipped. Stopping at four entries ends the walk; if a control were
  // missing, the ring would come round and repeat one.
  for (QWidget* next = fourth; chain.size() < expected.size(); next = next->nextInFocusChain()) {
    if (next->focusPolicy() != Qt::NoFocus) chain.push_back(next);
  }
  EXPECT_EQ(chain, expected);
}

}  // namespace
}  // namespace toolkit

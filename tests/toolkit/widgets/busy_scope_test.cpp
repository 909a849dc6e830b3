/*
 * Checks that a scope object on the stack blocks user input while work runs, and that it lets the
 * work repaint the window at a limited rate. The fixture shows a real form and keeps two counters:
 * the button's handler counts clicks, and an event filter on the label counts paints. Tests open a
 * scope, call its static functions and compare the counters. Those about timing pass a manual
 * clock, so intervals can be hit to the millisecond.
 */
#include "toolkit/widgets/busy_scope.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "testing/core/manual_clock.h"
#include "testing/widgets/modal_driver.h"
#include "testing/widgets/paint_counter.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/qt_message_boxes.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {
namespace {

class BusyScopeTest : public testing::Test {
 protected:
  BusyScopeTest() {
    place(button_, 8, 8, 75, 25);
    place(label_, 8, 40, 100, 13);
    button_->onClick = [this](QObject*) { ++clicks_; };
    form_.show();
    // Handles the events left by the first show before the filter goes in, so that start-up paints
    // stay out of the count.
    QCoreApplication::processEvents();
    label_->installEventFilter(&labelPaints_);
  }

  TForm form_;
  TButton* button_ = new TButton(&form_);
  TLabel* label_ = new TLabel(&form_);
  PaintCounter labelPaints_;
  int clicks_ = 0;
};

TEST_F(BusyScopeTest, InputAndClosingAreIgnoredWhileBusyNestedScopesIncluded) {
  {
    BusyScope busy;
    { BusyScope nested; }
    QTest::mouseClick(button_, Qt::LeftButton);
    QTest::keyClick(button_, Qt::Key_Space);
    EXPECT_FALSE(form_.close());
    EXPECT_TRUE(form_.isVisible());
    EXPECT_EQ(clicks_, 0);
  }
  EXPECT_FALSE(BusyScope::active());
  QTest::mouseClick(button_, Qt::LeftButton);
  EXPECT_EQ(clicks_, 1);
}

TEST_F(BusyScopeTest, RefreshLetsPendingPaintsRunAtMostOncePerInterval) {
  ManualClock clock;
  BusyScope busy({}, clock);
  label_->setCaption("1");
  BusyScope::refreshNow();
  EXPECT_GE(labelPaints_.paints, 1);

  labelPaints_.paints = 0;
  label_->setCaption("2");
  // One millisecond short of the interval, so refresh() must do nothing. The later advance lands
  // exactly on it, which is enough.
  clock.advance(BusyScope::kRefreshInterval - std::chrono::milliseconds(1));
  BusyScope::refresh();
  EXPECT_EQ(labelPaints_.paints, 0) << "refreshed again too soon";
  clock.advance(std::chrono::milliseconds(1));
  BusyScope::refresh();
  EXPECT_GE(labelPaints_.paints, 1);
}

TEST_F(BusyScopeTest, ASlowRepaintLetsTheWorkRunNineTimesAsLongBeforeTheNext) {
  ManualClock clock;
  const auto repaintTime = std::chrono::milliseconds(20);
  int repaints = 0;
  BusyScope busy(
      [&] {
        ++repaints;
        clock.advance(repaintTime);
      },
      clock);
  BusyScope::refreshNow();
  ASSERT_EQ(repaints, 1);
  // The wait counts from the end of the repaint, because the callback itself moves the clock. With
  // the nine of the test's name, 9 * 20 = 180 ms: nothing runs after 179 ms, the second repaint
  // after 180.
  clock.advance(BusyScope::kWorkPerRepaint * repaintTime - std::chrono::milliseconds(1));
  BusyScope::refresh();
  EXPECT_EQ(repaints, 1) << "a repaint took more than its share of the time";
  clock.advance(std::chrono::milliseconds(1));
  BusyScope::refresh();
  EXPECT_EQ(repaints, 2);
}

TEST_F(BusyScopeTest, AMessageBoxOpenedWhileBusyTakesMouseAndKeys) {
  BusyScope busy;
  QtMessageBoxes boxes("Quillet");
  // Registered before the box opens, since messageBox() returns only once the box is closed.
  whenModalShown([](QWidget& modal) {
    QTest::mouseClick(dynamic_cast<QMessageBox&>(modal).button(QMessageBox::Yes), Qt::LeftButton);
  });
  EXPECT_EQ(boxes.messageBox(" Znalezc nastepne ?", " Znaleziono", 36), kResultYes);
  whenModalShown([](QWidget& modal) { QTest::keyClick(&modal, Qt::Key_Escape); });
  boxes.informationBox(" Znaleziono : AB");  // returns only once Esc closed it
  // The scope outlives both boxes, so the form's own button is still blocked.
  QTest::mouseClick(button_, Qt::LeftButton);
  EXPECT_EQ(clicks_, 0);
}

}  // namespace
}  // namespace toolkit

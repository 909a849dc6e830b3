/*
 * Checks that the mouse wheel leaves a selector alone until it has the focus, with the same steps
 * for the drive and the filter selector. The template turns the wheel one notch while a line edit
 * holds the focus, then again with the focus on the selector, and returns what happened for the
 * test to judge.
 */
#include "toolkit/widgets/selector_combo_box.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "testing/core/temp_folder.h"
#include "testing/widgets/wheel_input.h"
#include "tests/toolkit/widgets/browser_test_support.h"
#include "toolkit/widgets/drive_combo_box.h"
#include "toolkit/widgets/filter_combo_box.h"

using Names = std::vector<std::string>;

namespace {

// A window with the selector and a field that holds the focus at first.
struct WheelTurns {
  // The defaults are failing values, so a window that never becomes active fails the test instead
  // of passing unnoticed.
  bool unfocusedChanged = true;
  bool unfocusedTookTheFocus = true;
  int focusedIndex = -1;
  Names events;
};

template <typename Selector>
WheelTurns turnTheWheelOver(Selector& selector, QWidget& window, QLineEdit& field) {
  WheelTurns turns;
  window.show();
  window.activateWindow();
  if (!QTest::qWaitForWindowActive(&window)) return turns;
  field.setFocus();
  EventLog log;  // from here: the drive selector raises a change as it is first shown
  selector.onChange = log.record("change");

  const int before = selector.currentIndex();
  turnWheelOneNotchDown(selector);
  // A change counts whether it shows in the index or only as an event.
  turns.unfocusedChanged = selector.currentIndex() != before || !log.calls.empty();
  turns.unfocusedTookTheFocus = selector.hasFocus();

  selector.setFocus();
  turnWheelOneNotchDown(selector);
  turns.focusedIndex = selector.currentIndex();
  // Holds the events of both turns, so exactly one "change" is expected.
  turns.events = log.take();
  return turns;
}

TEST(SelectorComboBox, TheWheelChangesTheEntryOnlyWhileTheSelectorHasTheFocus) {
  TempFolder elsewhere;
  std::filesystem::current_path(tempRoot());
  for (const bool drives : {false, true}) {
    SCOPED_TRACE(drives ? "drive selector" : "filter selector");
    QWidget window;
    QLineEdit field(&window);
    WheelTurns turns;
    if (drives) {
      toolkit::TDriveComboBox selector(&window);
      selector.setVolumes({{tempRoot(), ""}, {elsewhere.path(), ""}});
      selector.move(0, 30);
      turns = turnTheWheelOver(selector, window, field);
    } else {
      toolkit::TFilterComboBox selector(&window);
      selector.setFilter("Pliki tekstowe ( *.txt )|*.txt|Wszystkie pliki ( *.* )|*.*");
      selector.move(0, 30);
      turns = turnTheWheelOver(selector, window, field);
    }
    EXPECT_FALSE(turns.unfocusedChanged);
    EXPECT_FALSE(turns.unfocusedTookTheFocus);
    // There are two entries, and one notch down must end on the second.
    EXPECT_EQ(turns.focusedIndex, 1);
    EXPECT_EQ(turns.events, Names{"change"});
  }
}

}  // namespace

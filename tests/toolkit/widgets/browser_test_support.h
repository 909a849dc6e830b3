#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QImage>
#include <QRegion>
#include <QTest>
#include <cstdlib>
#include <string>
#include <vector>

#include "testing/widgets/item_view_input.h"
#include "toolkit/core/guarded.h"
#include "toolkit/widgets/event_handler.h"

// What the handlers of a folder-browser test saw, in order.
struct EventLog {
  std::vector<std::string> calls;

  toolkit::EventHandler record(const std::string& name) {
    return [this, name](QObject*) { calls.push_back(name); };
  }
  std::vector<std::string> take() { return std::exchange(calls, {}); }
};

// Collects what reaches the default error report while it lives.
class ReportedErrors {
 public:
  ReportedErrors()
      : previous_(toolkit::setErrorReporter(
            [this](const std::string& message) { messages.push_back(message); })) {}
  ~ReportedErrors() { toolkit::setErrorReporter(std::move(previous_)); }
  ReportedErrors(const ReportedErrors&) = delete;
  ReportedErrors& operator=(const ReportedErrors&) = delete;

  std::vector<std::string> messages;

 private:
  toolkit::ErrorReporter previous_;
};

// Where the shown, top-level list looks clearly different while it has the
// focus: pixels much lighter or darker than without it. (A mark drawn in a
// shade of the selection's own colour does not count: nobody sees it.)
inline QRegion whereFocusShows(QAbstractItemView& list) {
  constexpr int kClearDifference = 80;  // in grey levels of 0..255
  list.activateWindow();
  if (!QTest::qWaitForWindowActive(&list)) return {};
  list.setFocus();
  const QImage focused = list.viewport()->grab().toImage();
  list.clearFocus();
  const QImage unfocused = list.viewport()->grab().toImage();
  QRegion differs;
  for (int y = 0; y < focused.height(); ++y) {
    for (int x = 0; x < focused.width(); ++x) {
      if (std::abs(qGray(focused.pixel(x, y)) - qGray(unfocused.pixel(x, y))) > kClearDifference) {
        differs += QRect(x, y, 1, 1);
      }
    }
  }
  return differs;
}

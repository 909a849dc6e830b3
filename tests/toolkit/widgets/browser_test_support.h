#pragma once

#include <QAbstractItemView>
#include <QTest>
#include <string>
#include <vector>

#include "event_handler.h"
#include "guarded.h"

// What the handlers of a folder-browser test saw, in order.
struct EventLog {
  std::vector<std::string> calls;

  toolkit::EventHandler record(std::string name) {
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

// The centre of a row of an item view, where a click on that row lands.
inline QPoint rowCentre(QAbstractItemView& view, int row) {
  return view.visualRect(view.model()->index(row, 0)).center();
}

inline void clickRow(QAbstractItemView& view, int row,
                     Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rowCentre(view, row));
}

// The events of a real double click: QTest's own sends the second press alone.
inline void doubleClickRow(QAbstractItemView& view, int row) {
  const QPoint at = rowCentre(view, row);
  QTest::mousePress(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, at);
  QTest::mouseRelease(view.viewport(), Qt::LeftButton, {}, at);
}

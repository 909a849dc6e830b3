#pragma once

#include <QAbstractItemView>
#include <QTest>
#include <string>
#include <vector>

#include "event_handler.h"
#include "guarded.h"
#include "item_view_input.h"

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

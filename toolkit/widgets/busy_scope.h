#pragma once

#include <QObject>
#include <chrono>
#include <functional>

namespace toolkit {

// Keeps the windows alive but untouchable while a long handler works. While
// a scope exists, mouse, key, wheel, shortcut and close events for the
// program's windows are dropped, except in a modal box opened during the
// work (message and information boxes keep working). refresh(), called often
// by the work, lets pending repaints run at most every kRefreshInterval so
// that labels, lists and the gauge visibly follow. Scopes nest; only the
// outermost one acts. Its beforeRepaint, when given, runs right before each
// repaint, so that a window can bring controls it fills lazily up to date.
class BusyScope {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{50};

  explicit BusyScope(std::function<void()> beforeRepaint = {});
  ~BusyScope();  // drops input that arrived during the work, then repaints
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // Cheap between refreshes (one clock read); does nothing without a scope.
  static void refresh();
  // Repaints now, whatever the time since the last refresh.
  static void refreshNow();
  static bool active();
};

}  // namespace toolkit

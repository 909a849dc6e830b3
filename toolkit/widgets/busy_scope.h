#pragma once

#include <QObject>
#include <chrono>
#include <functional>

#include "toolkit/core/clock.h"

namespace toolkit {

// Keeps the windows alive but untouchable while a long handler works. While
// a scope exists, mouse, key, wheel, shortcut and close events for the
// program's windows are dropped, except in a modal box opened during the
// work (message and information boxes keep working). refresh(), called often
// by the work, lets pending repaints run so that labels, lists and the gauge
// visibly follow: at most every kRefreshInterval, and never for more than
// about a tenth of the work's time (after a repaint that took a while, the
// work first gets kWorkPerRepaint times as long). Scopes nest; only the
// outermost one acts. Its beforeRepaint, when given, runs right before each
// repaint, so that a window can bring controls it fills lazily up to date;
// its clock paces the repaints.
class BusyScope {
 public:
  static constexpr std::chrono::milliseconds kRefreshInterval{50};
  static constexpr int kWorkPerRepaint = 9;

  explicit BusyScope(std::function<void()> beforeRepaint = {},
                     const Clock& clock = Clock::steady());
  ~BusyScope();  // drops input that arrived during the work, then repaints
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

  // Cheap between repaints (one clock read); does nothing without a scope.
  static void refresh();
  // Repaints now, whatever the time since the last refresh.
  static void refreshNow();
  static bool active();
};

}  // namespace toolkit

/*
 * Runs the application loop under a one-shot guard timer that forces it to end when the bound
 * passes.
 */
#include "testing/widgets/run_until_ended.h"

#include <QCoreApplication>
#include <QTimer>
#include <QWidget>

#include "toolkit/widgets/application.h"

namespace toolkit {

std::optional<int> runUntilEnded(QWidget& window, std::function<void()> action,
                                 std::chrono::milliseconds bound) {
  bool stopped = false;
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&stopped] {
    // The flag tells a forced stop from a program that itself ends with code 1.
    stopped = true;
    QCoreApplication::exit(1);
  });
  guard.start(bound);
  // A zero timer fires only once the loop is running, and not at all if the window is gone by
  // then.
  QTimer::singleShot(0, &window, std::move(action));
  const int code = toolkit::Application::run(window);
  if (stopped) return std::nullopt;
  return code;
}

}  // namespace toolkit

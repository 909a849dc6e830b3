/*
 * Blocks user input during long work while still letting repaints through. The outermost scope
 * installs an event filter on the application object, and the work's calls to refresh() process
 * pending events whenever the next repaint is due. All scopes share one static state, whose depth
 * counter tells the outermost scope from the nested ones. Nothing here is locked, so it belongs to
 * the GUI thread.
 */
#include "toolkit/widgets/busy_scope.h"

#include <QApplication>
#include <QEvent>
#include <QShortcut>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>

namespace toolkit {
namespace {

bool isUserInput(QEvent::Type type) {
  switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::Close:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::Drop:
    case QEvent::InputMethod:
      return true;
    default:
      return false;
  }
}

// The top-level window an event's receiver belongs to, when it has one.
QObject* topLevelOf(QObject* receiver) {
  if (auto* widget = qobject_cast<QWidget*>(receiver)) return widget->window();
  if (auto* shortcut = qobject_cast<QShortcut*>(receiver)) return topLevelOf(shortcut->parent());
  // Input also arrives at the native window before Qt passes it to a widget, so that window is
  // traced back to the widget it carries. Without this, a modal box opened during the work would
  // get no input.
  if (auto* window = qobject_cast<QWindow*>(receiver)) {
    for (QWidget* topLevel : QApplication::topLevelWidgets()) {
      if (topLevel->windowHandle() == window) return topLevel;
    }
    return window;
  }
  return nullptr;
}

// Returning true from eventFilter() stops an event, returning false lets it go on. The modal
// window found at the start is remembered so that work begun from inside a dialog blocks that
// dialog too; only a modal window opened later gets its input.
class InputFilter : public QObject {
 public:
  explicit InputFilter(QWidget* modalAtStart) : modalAtStart_(modalAtStart) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (!isUserInput(event->type())) return false;
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != modalAtStart_ && topLevelOf(receiver) == modal) return false;
    // Swallowed close events must also be refused, or the window closes.
    if (event->type() == QEvent::Close) event->ignore();
    return true;
  }

 private:
  QWidget* modalAtStart_ = nullptr;
};

struct BusyState {
  int depth = 0;
  std::unique_ptr<InputFilter> filter;  // while the outermost scope lives
  // The outermost scope's clock and beforeRepaint.
  const Clock* clock = &Clock::steady();
  std::function<void()> beforeRepaint;
  Clock::TimePoint nextRepaint;
};

BusyState& state() {
  static BusyState busy;
  return busy;
}

// Times the repaint together with beforeRepaint and sets the next one from its end. A repaint of
// 20 ms puts the next off by 9 * 20 = 180 ms; one of 2 ms would give 18 ms, so the 50 ms minimum
// holds.
void processPendingEvents() {
  BusyState& busy = state();
  const Clock::TimePoint start = busy.clock->now();
  if (busy.beforeRepaint) busy.beforeRepaint();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  const Clock::TimePoint end = busy.clock->now();
  busy.nextRepaint =
      end + std::max<Clock::TimePoint::duration>(BusyScope::kRefreshInterval,
                                                 BusyScope::kWorkPerRepaint * (end - start));
}

}  // namespace

BusyScope::BusyScope(std::function<void()> beforeRepaint, const Clock& clock) {
  BusyState& busy = state();
  // A nested scope only counts: its beforeRepaint and clock are ignored. The outermost clock is
  // kept by address and must outlive its scope.
  if (busy.depth++ > 0) return;
  busy.beforeRepaint = std::move(beforeRepaint);
  busy.clock = &clock;
  busy.filter = std::make_unique<InputFilter>(QApplication::activeModalWidget());
  busy.nextRepaint = clock.now() + kRefreshInterval;
  QCoreApplication::instance()->installEventFilter(busy.filter.get());
}

BusyScope::~BusyScope() {
  BusyState& busy = state();
  if (--busy.depth > 0) return;
  // The filter is still installed here, so input queued during the work is swallowed now instead
  // of reaching the windows afterwards. The depth is already 0, so a refresh() called from within
  // these events does nothing.
  processPendingEvents();
  busy.beforeRepaint = nullptr;
  // Destroying the filter also takes it off the application object.
  busy.filter.reset();
}

void BusyScope::refresh() {
  BusyState& busy = state();
  if (busy.depth == 0) return;
  if (busy.clock->now() < busy.nextRepaint) return;
  processPendingEvents();
}

void BusyScope::refreshNow() {
  if (state().depth > 0) processPendingEvents();
}

bool BusyScope::active() { return state().depth > 0; }

}  // namespace toolkit

/*
 * Polls on a timer for the active modal window, because a modal dialog blocks its caller while its
 * event loop still delivers timer events. Both helpers remember the window that was already up, so
 * that an action meets only a new one.
 */
#include "testing/widgets/modal_driver.h"

#include <QApplication>
#include <QDialog>
#include <QWidget>
#include <utility>

namespace toolkit {
namespace {

constexpr std::chrono::milliseconds kPollInterval{5};
constexpr std::chrono::seconds kGiveUpAfter{10};

}  // namespace

void whenModalShown(std::function<void(QWidget& modal)> action) {
  QPointer<QWidget> before = QApplication::activeModalWidget();
  auto* timer = new QTimer(QCoreApplication::instance());
  const auto deadline = std::chrono::steady_clock::now() + kGiveUpAfter;
  QObject::connect(timer, &QTimer::timeout, timer, [=, action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    const bool shown = modal && modal != before && modal->isVisible();
    if (!shown && std::chrono::steady_clock::now() < deadline) return;
    // Stopped before the action, which may run an event loop of its own in which another tick
    // would start the action again. The timer is deleted later because this is its own callback.
    timer->stop();
    timer->deleteLater();
    if (shown) action(*modal);
  });
  timer->start(kPollInterval);
}

ModalSequence::ModalSequence(std::vector<Action> actions, std::chrono::milliseconds bound)
    : actions_(std::move(actions)),
      deadline_(std::chrono::steady_clock::now() + bound),
      seen_(QApplication::activeModalWidget()) {
  QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
  timer_.start(kPollInterval);
}

void ModalSequence::look() {
  QWidget* modal = QApplication::activeModalWidget();
  if (!modal || !modal->isVisible()) return;
  const bool late = std::chrono::steady_clock::now() >= deadline_;
  if (modal != seen_ && next_ < actions_.size() && !late) {
    seen_ = modal;
    // seen_ and next_ are both advanced before the action's body runs, so if it opens a further
    // modal window, a nested look() gives that one the next action.
    actions_[next_++](*modal);
    return;
  }
  // The window last acted on may take its time to close, but only until the deadline.
  if (modal == seen_ && !late) return;
  ++unexpected_;
  if (auto* dialog = qobject_cast<QDialog*>(modal)) {
    dialog->reject();
  } else {
    modal->close();
  }
}

}  // namespace toolkit

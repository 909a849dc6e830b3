#pragma once

#include <QPointer>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <functional>
#include <vector>

class QWidget;

namespace toolkit {

// For tests and scripted runs: once a modal window other than the one active
// now is shown (a message box, an About dialog), runs the action on it from
// inside its modal loop, e.g. to inspect it and press one of its buttons.
// Gives up after ten seconds without a new modal window.
void whenModalShown(std::function<void(QWidget& modal)> action);

// For a test that goes through several modal windows: while it lives, runs
// the actions in turn, each on the next modal window shown, from inside its
// modal loop. A modal window beyond the last action, or any still up once
// the bound has passed, is closed (rejected) and counted as unexpected, so
// that a box nobody answers fails the test instead of hanging it.
class ModalSequence {
 public:
  using Action = std::function<void(QWidget& modal)>;

  explicit ModalSequence(std::vector<Action> actions,
                         std::chrono::milliseconds bound = std::chrono::seconds(10));
  ModalSequence(const ModalSequence&) = delete;
  ModalSequence& operator=(const ModalSequence&) = delete;

  // How many actions ran, and how many modal windows were closed unasked.
  std::size_t answered() const { return next_; }
  int unexpected() const { return unexpected_; }

 private:
  void look();

  std::vector<Action> actions_;
  std::size_t next_ = 0;
  int unexpected_ = 0;
  std::chrono::steady_clock::time_point deadline_;
  // The modal window that was up before, or that the last action ran on.
  QPointer<QWidget> seen_;
  QTimer timer_;
};

}  // namespace toolkit

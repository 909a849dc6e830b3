#include "testing/widgets/modal_driver.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>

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
    timer->stop();
    timer->deleteLater();
    if (shown) action(*modal);
  });
  timer->start(kPollInterval);
}

}  // namespace toolkit

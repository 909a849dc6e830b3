// vesmor_window_bench DIR   removes DIR's duplicates through the main window
//
// Starts Vesmor's main window off screen in DIR (deleting there), clicks
// Button1 and times the click, to compare with vesmor_bench's headless passes
// on an identical copy of the folder (vesmor_bench --generate N DIR makes
// one). It also reports how often the window was redrawn during the click.

#include <QApplication>
#include <QEvent>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <vector>

#include "about_box.h"
#include "application.h"
#include "main_form.h"
#include "scripted_message_boxes.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// Notes when the main window's controls are painted.
class PaintRecorder : public QObject {
 public:
  explicit PaintRecorder(QWidget& window) : window_(window) {}

  bool eventFilter(QObject* receiver, QEvent* event) override {
    if (event->type() == QEvent::Paint && recording_) {
      auto* widget = qobject_cast<QWidget*>(receiver);
      if (widget && widget->window() == &window_) paints_.push_back(Clock::now());
    }
    return false;
  }

  void start() { recording_ = true; }
  void stop() { recording_ = false; }

  // Paints closer than a few milliseconds together are one redraw.
  std::vector<Clock::time_point> redraws() const {
    std::vector<Clock::time_point> starts;
    for (const auto& paint : paints_) {
      if (starts.empty() || millisecondsBetween(starts.back(), paint) > 5) starts.push_back(paint);
    }
    return starts;
  }

 private:
  QWidget& window_;
  bool recording_ = false;
  std::vector<Clock::time_point> paints_;
};

int removeDuplicates(int& argc, char** argv) {
  const std::filesystem::path folder = std::filesystem::absolute(argv[1]);
  toolkit::Application application(argc, argv);
  toolkit::ScriptedMessageBoxes boxes;
  toolkit::Application::setMessageBoxes(&boxes);
  std::filesystem::current_path(folder);

  const auto mainForm = std::make_unique<TForm1>();
  Form1 = mainForm.get();
  const auto aboutBox = std::make_unique<TAboutBox>();
  AboutBox = aboutBox.get();
  Form1->show();
  QApplication::processEvents();
  const int listed = Form1->FileListBox1->count();

  PaintRecorder recorder(*Form1);
  QApplication::instance()->installEventFilter(&recorder);
  recorder.start();
  const auto clickStart = Clock::now();
  Form1->Button1->click();
  const auto clickEnd = Clock::now();
  recorder.stop();

  for (const auto& call : boxes.calls()) std::printf("box: %s\n", call.text.c_str());
  const std::vector<Clock::time_point> redraws = recorder.redraws();
  double longestGap = 0;
  Clock::time_point previous = clickStart;
  for (const auto& redraw : redraws) {
    longestGap = std::max(longestGap, millisecondsBetween(previous, redraw));
    previous = redraw;
  }
  longestGap = std::max(longestGap, millisecondsBetween(previous, clickEnd));
  const double elapsed = millisecondsBetween(clickStart, clickEnd);
  std::printf("%d files listed, %d remain (pliki %s)\n", listed, Form1->FileListBox1->count(),
              Form1->pliki->caption().c_str());
  std::printf(
      "the click on Button1 took %.1f ms; the window was redrawn %zu times (%.1f a second),"
      " the first after %.1f ms, at most %.1f ms apart\n",
      elapsed, redraws.size(), redraws.size() * 1000.0 / elapsed,
      redraws.empty() ? elapsed : millisecondsBetween(clickStart, redraws.front()), longestGap);
  return boxes.calls().empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vesmor_window_bench DIR\n");
    return 2;
  }
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  try {
    return removeDuplicates(argc, argv);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

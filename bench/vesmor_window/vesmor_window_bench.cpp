// vesmor_window_bench DIR                  removes DIR's duplicates through the main window
// vesmor_window_bench --rounds N DIR       compares that with the passes without a window
// vesmor_window_bench --generate-long DIR  writes three files of one 10 M-character line
//
// The first form starts Vesmor's main window off screen in DIR (deleting
// there), clicks Button1 and times the click, to compare with vesmor_bench's
// headless passes on an identical copy of the folder (vesmor_bench --generate
// N DIR makes one). It also reports how often the window was redrawn during
// the click. The second form leaves DIR as it is: N times in turn it runs the
// passes without a window on a fresh copy of DIR, then clicks Button1 on
// another fresh copy, and prints each pair's ratio. --generate-long writes
// the folder of long lines: two equal files and a third that differs only in
// its last character.

#include <QApplication>
#include <QEvent>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "testing/core/outside_home.h"
#include "testing/core/scripted_message_boxes.h"
#include "testing/vesmor/pass_recorder.h"
#include "testing/vesmor/scratch_journal.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/widgets/application.h"
#include "vesmor/core/duplicate_removal.h"
#include "vesmor/window/about_box.h"
#include "vesmor/window/main_form.h"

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

struct Click {
  double elapsed = 0;
  int listed = 0;
  int remaining = 0;
};

// Clicks Button1 of a main window started in `folder`.
Click clickButton1(const std::filesystem::path& folder, toolkit::ScriptedMessageBoxes& boxes,
                   bool report) {
  std::filesystem::current_path(folder);
  const auto mainForm = std::make_unique<TForm1>();
  Form1 = mainForm.get();
  Form1->show();
  QApplication::processEvents();
  Click click;
  click.listed = Form1->FileListBox1->count();

  PaintRecorder recorder(*Form1);
  QApplication::instance()->installEventFilter(&recorder);
  recorder.start();
  const auto clickStart = Clock::now();
  Form1->Button1->click();
  const auto clickEnd = Clock::now();
  recorder.stop();
  QApplication::instance()->removeEventFilter(&recorder);
  click.elapsed = millisecondsBetween(clickStart, clickEnd);
  click.remaining = Form1->FileListBox1->count();
  if (!report) return click;

  for (const auto& call : boxes.calls()) std::printf("box: %s\n", call.text.c_str());
  const std::vector<Clock::time_point> redraws = recorder.redraws();
  double longestGap = 0;
  Clock::time_point previous = clickStart;
  for (const auto& redraw : redraws) {
    longestGap = std::max(longestGap, millisecondsBetween(previous, redraw));
    previous = redraw;
  }
  longestGap = std::max(longestGap, millisecondsBetween(previous, clickEnd));
  std::printf("%d files listed, %d remain (pliki %s)\n", click.listed, click.remaining,
              Form1->pliki->caption().c_str());
  std::printf(
      "the click on Button1 took %.1f ms; the window was redrawn %zu times (%.1f a second),"
      " the first after %.1f ms, at most %.1f ms apart\n",
      click.elapsed, redraws.size(), static_cast<double>(redraws.size()) * 1000.0 / click.elapsed,
      redraws.empty() ? click.elapsed : millisecondsBetween(clickStart, redraws.front()),
      longestGap);
  return click;
}

// The same passes without a window; returns how long they took.
double passesWithoutWindow(const std::filesystem::path& folder) {
  vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));
  vesmor::DuplicateRemoval removal(vesmor::scratchJournal());
  const auto start = Clock::now();
  removal.runFirstPass(ops.folder(), ops);
  removal.runLaterPasses(ops.folder(), ops);
  return millisecondsBetween(start, Clock::now());
}

std::filesystem::path freshCopy(const std::filesystem::path& folder, const char* suffix) {
  std::filesystem::path copy = folder;
  copy += suffix;
  std::filesystem::remove_all(copy);
  std::filesystem::copy(folder, copy, std::filesystem::copy_options::recursive);
  return copy;
}

int compareRounds(const std::filesystem::path& folder, int rounds,
                  toolkit::ScriptedMessageBoxes& boxes) {
  std::vector<double> ratios;
  for (int round = 0; round < rounds; ++round) {
    const std::filesystem::path headlessCopy = freshCopy(folder, "-headless");
    const double headless = passesWithoutWindow(headlessCopy);
    const std::filesystem::path windowCopy = freshCopy(folder, "-window");
    const Click click = clickButton1(windowCopy, boxes, false);
    std::filesystem::current_path(folder);
    std::filesystem::remove_all(headlessCopy);
    std::filesystem::remove_all(windowCopy);
    ratios.push_back(click.elapsed / headless);
    std::printf(
        "without a window %.1f ms, through the window %.1f ms (%d of %d files remain): %.2f\n",
        headless, click.elapsed, click.remaining, click.listed, ratios.back());
  }
  std::sort(ratios.begin(), ratios.end());
  std::printf("median ratio window / without a window: %.2f\n", ratios[ratios.size() / 2]);
  return boxes.calls().empty() ? 0 : 1;
}

int generateLong(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  std::string line;
  while (line.size() < 10'000'000) line += "slowo " + std::to_string(line.size()) + ' ';
  line.resize(10'000'000);
  std::string last = line;
  last.back() = '!';
  for (const auto& [name, text] : {std::pair{"plik1.txt", &line}, std::pair{"plik2.txt", &line},
                                   std::pair{"plik3.txt", &last}}) {
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << *text;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  std::printf("three files of one 10 M-character line written to %s\n", folder.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  try {
    if (args.size() == 2 && args[0] == "--generate-long") return generateLong(args[1]);
    const bool rounds = args.size() == 3 && args[0] == "--rounds";
    const bool help = args.size() == 1 && (args[0] == "--help" || args[0] == "-h");
    if ((args.size() != 1 && !rounds) || help) {
      std::fprintf(help ? stdout : stderr,
                   "usage: vesmor_window_bench DIR\n"
                   "       vesmor_window_bench --rounds N DIR\n"
                   "       vesmor_window_bench --generate-long DIR\n"
                   "It clicks Button1 in DIR, which deletes there for real: it refuses a folder\n"
                   "under your home folder.\n");
      return help ? 0 : 2;
    }
    const std::filesystem::path folder = std::filesystem::absolute(args.back());
    refuseToDeleteInHome(folder, "vesmor_window_bench");
    toolkit::Application application(argc, argv);
    toolkit::ScriptedMessageBoxes boxes;
    toolkit::Application::setMessageBoxes(&boxes);
    const auto aboutBox = std::make_unique<TAboutBox>();
    AboutBox = aboutBox.get();
    if (rounds) return compareRounds(folder, std::max(1, std::atoi(args[1].c_str())), boxes);
    clickButton1(folder, boxes, true);
    return boxes.calls().empty() ? 0 : 1;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
}

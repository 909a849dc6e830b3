// text_view_bench --generate DIR        writes seeded sample files into DIR
// text_view_bench [--rounds N] [--only TEXT] DIR
//                                       times showing them against reading them
//                                       (only the cases whose names hold TEXT)
// text_view_bench --show PATH [--no-wrap]   shows a file, or a folder's files in turn
// text_view_bench --read PATH           reads and upper-cases them instead
//
// Showing a file is what a click on it costs in a window: reading it whole,
// handing it to a text view and the view's first paint, until the window is
// idle again; "view's" is that less the reading. The reference is reading the
// same file and upper-casing it.
// The rounds alternate between the two, so that both meet the same machine.
// The samples: a 75 MB file of 1.5 million lines, a 10 million-character
// line, 10,000 small files, and (for --show under /usr/bin/time -v, to see
// the peak memory) a 200 MB file. --show and --read set up the same window,
// so that timing the two whole processes against each other compares the
// showing with the reading alone. Views are shown off screen unless
// QT_QPA_PLATFORM says otherwise: wrapped as in Vesmor (417 x 129 pixels) and
// not wrapped as in Quillet (465 x 113).

#include <QApplication>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "toolkit/core/whole_file.h"
#include "toolkit/widgets/memo.h"
#include "toolkit/widgets/program_font.h"

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Words of Polish text, some with letters outside ASCII (UTF-8).
const std::vector<std::string> kWords = {"ala",
                                         "ma",
                                         "kota",
                                         "i",
                                         "psa",
                                         "w",
                                         "domu",
                                         "na",
                                         "wsi",
                                         "rok",
                                         "zielony",
                                         "Warszawa",
                                         "Krakow",
                                         "1234",
                                         "dzien",
                                         "noc",
                                         "g\xc5\x82\xc3\xb3wny",
                                         "\xc5\xbc\xc3\xb3\xc5\x82ty",
                                         "pi\xc4\x99\xc4\x87",
                                         "mi\xc5\x82y",
                                         "sprawozdanie",
                                         "kwartalny",
                                         "o",
                                         "z",
                                         "do",
                                         "od",
                                         "przez",
                                         "dla"};

class TextMaker {
 public:
  explicit TextMaker(unsigned seed) : random_(seed) {}

  std::string line(std::size_t length) {
    std::string text;
    while (text.size() < length) {
      if (!text.empty()) text += ' ';
      text += kWords[pick_(random_) % kWords.size()];
    }
    return text;
  }
  std::size_t between(std::size_t low, std::size_t high) {
    return low + pick_(random_) % (high - low + 1);
  }

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<std::size_t> pick_;
};

bool write(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
  return bool(out);
}

std::string manyLines(TextMaker& maker, std::size_t bytes) {
  std::string text;
  text.reserve(bytes + 200);
  while (text.size() < bytes) {
    text += maker.line(maker.between(10, 86));
    text += "\r\n";
  }
  return text;
}

int generate(const fs::path& folder) {
  fs::create_directories(folder / "small");
  TextMaker maker(20240611);
  bool ok = write(folder / "lines-75MB.txt", manyLines(maker, 75'000'000));
  std::string longLine;
  longLine.reserve(10'000'100);
  while (longLine.size() < 10'000'000)
    longLine += "tekst bez konca " + std::to_string(longLine.size()) + ' ';
  longLine.resize(10'000'000);
  ok = ok && write(folder / "line-10M.txt", longLine);
  ok = ok && write(folder / "lines-200MB.txt", manyLines(maker, 200'000'000));
  for (int i = 0; i < 10000 && ok; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "plik%05d.txt", i);
    ok = write(folder / "small" / name, manyLines(maker, maker.between(300, 4000)));
  }
  if (!ok) {
    std::fprintf(stderr, "cannot write the samples into %s\n", folder.c_str());
    return 1;
  }
  std::printf("samples written to %s\n", folder.c_str());
  return 0;
}

// The reference: a file read whole and upper-cased as Quillet does it.
std::size_t readAndUpperCase(const std::string& file) {
  std::string bytes = toolkit::readWholeFile(file);
  for (char& byte : bytes)
    byte = byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 0x20) : byte;
  return bytes.size();
}

// A window holding one text view, as the programs place them.
struct ViewWindow {
  explicit ViewWindow(bool wrap) {
    window.setFont(toolkit::programFont());
    memo = new toolkit::TMemo(&window);
    memo->setWordWrap(wrap);
    if (wrap) {
      memo->setGeometry(8, 8, 417, 129);
    } else {
      memo->setGeometry(8, 8, 465, 113);
    }
    window.resize(500, 150);
    window.show();
    QApplication::processEvents();
  }

  // Shows the file; returns how long reading it took.
  double show(const std::string& file) {
    const auto start = Clock::now();
    std::string bytes = toolkit::readWholeFile(file);
    const double reading = millisecondsSince(start);
    memo->setText(std::move(bytes));
    // The window's next pass through its events paints the view, as after a
    // click; a view that did not paint would time nothing.
    QApplication::processEvents();
    if (memo->work().paintedRows == 0) throw std::runtime_error("the view was not painted");
    return reading;
  }

  QWidget window;
  toolkit::TMemo* memo = nullptr;
};

struct Case {
  const char* name;
  std::vector<std::string> files;
  bool wrap;
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

int timeShowing(const fs::path& folder, int rounds, const std::string& only) {
  std::vector<std::string> small;
  for (const auto& entry : fs::directory_iterator(folder / "small")) small.push_back(entry.path());
  std::sort(small.begin(), small.end());
  const std::string lines = folder / "lines-75MB.txt";
  const std::string line = folder / "line-10M.txt";
  const std::vector<Case> cases = {
      {"75 MB, 1.5 M lines, wrapped", {lines}, true},
      {"75 MB, 1.5 M lines, not wrapped", {lines}, false},
      {"10 M-character line, wrapped", {line}, true},
      {"10 M-character line, not wrapped", {line}, false},
      {"10,000 small files, wrapped", small, true},
      {"10,000 small files, not wrapped", small, false},
  };
  ViewWindow wrapped(true);
  ViewWindow unwrapped(false);
  std::printf("%-36s %9s %9s %9s %7s %9s\n", "case", "read+up", "shown", "view's", "ratio",
              "longest");
  for (const Case& each : cases) {
    if (std::string(each.name).find(only) == std::string::npos) continue;
    ViewWindow& view = each.wrap ? wrapped : unwrapped;
    std::vector<double> ratios;
    double longest = 0;
    for (int round = 0; round < rounds; ++round) {
      auto start = Clock::now();
      for (const auto& file : each.files) readAndUpperCase(file);
      const double reference = millisecondsSince(start);
      double shown = 0;
      double reading = 0;
      for (const auto& file : each.files) {
        start = Clock::now();
        reading += view.show(file);
        const double one = millisecondsSince(start);
        longest = std::max(longest, one);
        shown += one;
      }
      ratios.push_back(shown / reference);
      std::printf("%-36s %9.1f %9.1f %9.1f %7.2f %9.1f\n", each.name, reference, shown,
                  shown - reading, shown / reference, longest);
      view.memo->clear();
    }
    std::printf("%-36s median ratio %.2f, longest show %.1f ms\n\n", each.name, median(ratios),
                longest);
  }
  return 0;
}

std::vector<std::string> filesAt(const fs::path& path) {
  if (!fs::is_directory(path)) return {path};
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(path)) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

int showOrRead(const fs::path& path, bool show, bool wrap) {
  const std::vector<std::string> files = filesAt(path);
  ViewWindow view(wrap);
  const auto start = Clock::now();
  double longest = 0;
  for (const auto& file : files) {
    const auto one = Clock::now();
    if (show) {
      view.show(file);
    } else {
      readAndUpperCase(file);
    }
    longest = std::max(longest, millisecondsSince(one));
  }
  std::printf("%zu files %s in %.1f ms, the longest in %.1f ms\n", files.size(),
              show ? "shown" : "read and upper-cased", millisecondsSince(start), longest);
  return 0;
}

}  // namespace

void printUsage(std::FILE* to) {
  std::fprintf(to,
               "usage: text_view_bench --generate DIR\n"
               "       text_view_bench [--rounds N] [--only TEXT] DIR\n"
               "       text_view_bench --show PATH [--no-wrap]\n"
               "       text_view_bench --read PATH\n");
}

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
      printUsage(args.empty() ? stderr : stdout);
      return args.empty() ? 2 : 0;
    }
    if (args.size() == 2 && args[0] == "--generate") return generate(args[1]);
    QApplication application(argc, argv);
    if (args.size() >= 2 && (args[0] == "--show" || args[0] == "--read")) {
      const bool wrap = !(args.size() == 3 && args[2] == "--no-wrap");
      return showOrRead(args[1], args[0] == "--show", wrap);
    }
    int rounds = 3;
    std::string only;
    std::size_t at = 0;
    for (; at + 1 < args.size(); at += 2) {
      if (args[at] == "--rounds") {
        rounds = std::max(1, std::atoi(args[at + 1].c_str()));
      } else if (args[at] == "--only") {
        only = args[at + 1];
      } else {
        break;
      }
    }
    if (at + 1 == args.size()) return timeShowing(args[at], rounds, only);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  printUsage(stderr);
  return 2;
}

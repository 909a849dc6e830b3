// Quillet's folder-wide search without a window, timed against grep.
//
//   quillet_bench --generate N DIR   writes N seeded text files into DIR
//   quillet_bench EXPR DIR [--runs R] [--no-grep]
//       searches the "*.txt" files of DIR for EXPR, answering No to every save
//       question and Yes to every " Znalezc nastepne ?"; prints one line per
//       hit (listed name:line number from 1:line), then the best time of R
//       runs of `grep -rci -- EXPR DIR` and, last, the best time of R runs of
//       the search (listing the folder included).

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "file_list_reader.h"
#include "folder_wide_search.h"
#include "main_window_operations.h"
#include "message_boxes.h"
#include "output_folder.h"
#include "text_view.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

int generate(int files, const std::filesystem::path& folder) {
  static const char* const kWords[] = {
      "plik",  "tekst", "linia",  "katalog", "wyraz",  "szukaj", "zapis",  "dane",   "notes",
      "list",  "okno",  "przy",   "kiedy",   "ponad",  "wiele",  "mowa",   "slowo",  "rzecz",
      "Adam",  "Ewa",   "Warsaw", "Krakow",  "river",  "stone",  "window", "folder", "letter",
      "money", "time",  "paper",  "north",   "south",  "green",  "black",  "white",  "music",
      "table", "chair", "house",  "garden",  "street", "market", "bread",  "water",  "ala",
      "ma",    "kota",  "i",      "psa",     "oraz",   "albo",   "lecz",   "bo",     "gdy",
      "12",    "2024",  "3.14",   "-",       ",",      ".",      "(x)",    "#",      "TODO"};
  constexpr int kWordCount = sizeof kWords / sizeof *kWords;
  std::mt19937 random(20261215);
  std::uniform_int_distribution<int> lineCount(10, 80);
  std::uniform_int_distribution<int> wordCount(0, 14);
  std::uniform_int_distribution<int> word(0, kWordCount - 1);

  std::filesystem::create_directories(folder);
  std::string text;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "plik%05d.txt", i);
    const char* lineBreak = i % 3 == 0 ? "\r\n" : "\n";
    text.clear();
    const int lines = lineCount(random);
    for (int line = 0; line < lines; ++line) {
      const int words = wordCount(random);
      for (int w = 0; w < words; ++w) {
        if (w > 0) text += ' ';
        text += kWords[word(random)];
      }
      // Every seventh file lacks the final break.
      if (line + 1 < lines || i % 7 != 0) text += lineBreak;
    }
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) {
      std::cerr << "cannot write " << (folder / name) << "\n";
      return 1;
    }
  }
  std::cout << "wrote " << files << " files into " << folder << "\n";
  return 0;
}

// The window as the benchmark's user: never saves, always goes on.
class HeadlessWindow : public quillet::MainWindowOperations, public toolkit::MessageBoxes {
 public:
  explicit HeadlessWindow(std::vector<std::string> files, std::string expression)
      : files_(std::move(files)), expression_(std::move(expression)) {}

  quillet::TextView& memo1() override { return view_; }
  toolkit::MessageBoxes& boxes() override { return *this; }
  void setLabel4Caption(const std::string&) override {}
  void setLabel6Caption(const std::string&) override {}
  void setGaugeMaxValue(int) override {}
  void setGaugeProgress(int) override {}
  void focusEdit1() override {}
  std::string edit1Text() override { return expression_; }
  int fileListCount() override { return static_cast<int>(files_.size()); }
  std::string fileListItem(int index) override {
    return files_.at(static_cast<std::size_t>(index));
  }
  std::string fileListCurrentPath() override { return {}; }

  int messageBox(const std::string& text, const std::string& caption, int) override {
    if (text == " Znalezc nastepne ?") return toolkit::kResultYes;
    if (text == " Zapisac plik w innym katalogu ?") return toolkit::kResultNo;
    std::cerr << "box: " << text << " (" << caption << ")\n";
    return toolkit::kResultOk;
  }
  void informationBox(const std::string&) override {}

 private:
  quillet::TextView view_;
  std::vector<std::string> files_;
  std::string expression_;
};

// Runs grep with its output drained through a pipe, so that it does all its
// work (grep skips work when it writes to /dev/null). -1 when it failed.
double timeGrep(const std::string& expression, const std::filesystem::path& folder) {
#ifdef _WIN32
  (void)expression;
  (void)folder;
  return -1;
#else
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(channel[1], STDOUT_FILENO);
    ::close(channel[0]);
    ::close(channel[1]);
    const std::string folderText = folder.string();
    ::execlp("grep", "grep", "-rci", "--", expression.c_str(), folderText.c_str(),
             static_cast<char*>(nullptr));
    std::_Exit(127);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return -1;
  }
  char buffer[1 << 16];
  while (::read(channel[0], buffer, sizeof buffer) > 0) {
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const double elapsed = millisecondsSince(start);
  // grep answers 1 when nothing matched; only 2 and above are failures.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  return elapsed;
#endif
}

int search(const std::string& expression, const std::filesystem::path& folder, int runs,
           bool withGrep) {
  double bestGrep = -1;
  if (withGrep) {
    timeGrep(expression, folder);  // warms the page cache for both
    for (int run = 0; run < runs; ++run) {
      const double elapsed = timeGrep(expression, folder);
      if (elapsed < 0) {
        std::cerr << "grep failed\n";
        return 1;
      }
      bestGrep = bestGrep < 0 ? elapsed : std::min(bestGrep, elapsed);
    }
  }

  const auto outputFolder = quillet::outputFolderPath();
  double best = -1;
  std::size_t hits = 0;
  int files = 0;
  for (int run = 0; run < runs; ++run) {
    const bool printing = run == 0;
    const auto start = Clock::now();
    HeadlessWindow window(toolkit::readFileList(folder, "*.txt"), expression);
    quillet::searchFolder(window, outputFolder, [&](const quillet::FolderSearchHit& hit) {
      if (!printing) return;
      ++hits;
      std::string line = hit.listedName + ':' + std::to_string(hit.lineIndex + 1) + ':';
      line.append(hit.line);
      line += '\n';
      std::fwrite(line.data(), 1, line.size(), stdout);
    });
    const double elapsed = millisecondsSince(start);
    best = best < 0 ? elapsed : std::min(best, elapsed);
    files = window.fileListCount();
  }
  std::fflush(stdout);
  std::printf("%zu hits in %d files\n", hits, files);
  if (withGrep) {
    std::printf("grep -rci -- %s %s: %.1f ms (best of %d)\n", expression.c_str(),
                folder.string().c_str(), bestGrep, runs);
  }
  std::printf("elapsed: %.1f ms (best of %d)\n", best, runs);
  return 0;
}

int usage() {
  std::cerr << "usage: quillet_bench --generate N DIR\n"
               "       quillet_bench EXPR DIR [--runs R] [--no-grep]\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 3 && args[0] == "--generate") {
    const int files = std::atoi(args[1].c_str());
    if (files < 0) return usage();
    return generate(files, args[2]);
  }
  if (args.size() < 2) return usage();
  int runs = 3;
  bool withGrep = true;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--no-grep") {
      withGrep = false;
    } else if (args[i] == "--runs" && i + 1 < args.size()) {
      runs = std::max(1, std::atoi(args[++i].c_str()));
    } else {
      return usage();
    }
  }
  try {
    return search(args[0], std::filesystem::absolute(args[1]), runs, withGrep);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}

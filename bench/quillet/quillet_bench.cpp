// Quillet's folder-wide search without a window, timed alone or against grep,
// ripgrep and ugrep; kUsage below says how it is run.

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "quillet/core/folder_wide_search.h"
#include "quillet/core/search_sink.h"
#include "quillet/core/text_view.h"
#include "toolkit/core/display_text.h"
#include "toolkit/core/folder_listing.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The words of the generated lines; "kota" is frequent, "QZXJ" never appears.
constexpr const char* kWords[] = {
    "plik",  "tekst", "linia",  "katalog", "wyraz",  "szukaj", "zapis",  "dane",   "notes",
    "list",  "okno",  "przy",   "kiedy",   "ponad",  "wiele",  "mowa",   "slowo",  "rzecz",
    "Adam",  "Ewa",   "Warsaw", "Krakow",  "river",  "stone",  "window", "folder", "letter",
    "money", "time",  "paper",  "north",   "south",  "green",  "black",  "white",  "music",
    "table", "chair", "house",  "garden",  "street", "market", "bread",  "water",  "ala",
    "ma",    "kota",  "i",      "psa",     "oraz",   "albo",   "lecz",   "bo",     "gdy",
    "12",    "2024",  "3.14",   "-",       ",",      ".",      "(x)",    "#",      "TODO"};
constexpr int kWordCount = sizeof kWords / sizeof *kWords;
// Words with diacritics (UTF-8) that Polish folders hold as well; "żółty"
// is frequent there, and never elsewhere.
constexpr const char* kPolishWords[] = {"\xc5\xbc\xc3\xb3\xc5\x82ty",
                                        "\xc5\xba"
                                        "r\xc3\xb3"
                                        "d\xc5\x82o",
                                        "g\xc4\x99\xc5\x9b",
                                        "\xc5\x82\xc3\xb3"
                                        "d\xc5\xba",
                                        "si\xc4\x99",
                                        "te\xc5\xbc",
                                        "mo\xc5\xbcna",
                                        "b\xc4\x99"
                                        "dzie",
                                        "ju\xc5\xbc",
                                        "s\xc4\x85",
                                        "kt\xc3\xb3ry",
                                        "\xc5\x9b"
                                        "ciana",
                                        "wa\xc5\xbcny",
                                        "\xc4\x87ma",
                                        "pi\xc4\x99\xc4\x87",
                                        "r\xc4\x99ka"};
constexpr int kPolishWordCount = sizeof kPolishWords / sizeof *kPolishWords;

class TextGenerator {
 public:
  explicit TextGenerator(bool polish)
      : polish_(polish), word_(0, kWordCount + (polish ? kPolishWordCount : 0) - 1) {}

  // One line of 0 to 14 words.
  void appendLine(std::string& text, const char* lineBreak) {
    const int words = wordCount_(random_);
    for (int w = 0; w < words; ++w) {
      if (w > 0) text += ' ';
      const int word = word_(random_);
      text += word < kWordCount ? kWords[word] : kPolishWords[word - kWordCount];
    }
    text += lineBreak;
  }
  std::mt19937& random() { return random_; }
  bool polish() const { return polish_; }

 private:
  const bool polish_;
  std::mt19937 random_{20261215};
  std::uniform_int_distribution<int> wordCount_{0, 14};
  std::uniform_int_distribution<int> word_;
};

enum class Sizes { kSmall, kLarge, kBig };

// Small files: 10 to 80 lines each (about 2.5 KB). Large files: a size drawn
// log-uniformly from 150 B to 96 KiB, every 1000th file 1 MiB; big files: a
// size drawn uniformly from 1 to 5 MiB; both filled with lines and cut at that
// size. Every third file has CR LF breaks, every seventh lacks the final
// break. Polish folders hold words with diacritics too, every other file in
// Windows-1250.
int generate(int files, const std::filesystem::path& folder, Sizes sizes, bool polish) {
  TextGenerator generator(polish);
  std::uniform_int_distribution<int> lineCount(10, 80);
  std::uniform_real_distribution<double> logSize(std::log(150.0), std::log(96.0 * 1024));
  std::uniform_int_distribution<std::size_t> bigSize(std::size_t{1} << 20, std::size_t{5} << 20);

  std::filesystem::create_directories(folder);
  std::string text;
  for (int i = 0; i < files; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "plik%05d.txt", i);
    const char* lineBreak = i % 3 == 0 ? "\r\n" : "\n";
    text.clear();
    if (sizes != Sizes::kSmall) {
      const auto size = sizes == Sizes::kBig ? bigSize(generator.random())
                        : i % 1000 == 999
                            ? std::size_t{1} << 20
                            : static_cast<std::size_t>(std::exp(logSize(generator.random())));
      while (text.size() < size) generator.appendLine(text, lineBreak);
      // Cut between characters: a UTF-8 sequence is not split.
      std::size_t cut = i % 7 != 0 ? size - std::strlen(lineBreak) : size;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xc0) == 0x80) --cut;
      text.resize(cut);
      if (i % 7 != 0) text += lineBreak;
    } else {
      const int lines = lineCount(generator.random());
      for (int line = 0; line < lines; ++line) generator.appendLine(text, lineBreak);
      if (i % 7 == 0) text.resize(text.size() - std::strlen(lineBreak));
    }
    if (polish && i % 2 == 1) text = *toolkit::encodedIn(toolkit::CodePage::kWindows1250, text);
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

// A program that counts, per file, the lines holding the expression in either
// case, whose time the search is compared with.
struct Peer {
  std::string title;
  std::vector<std::string> command;  // the expression and the folder come last
};

// The peers by the names --peer takes; nothing for a name it does not know.
std::optional<Peer> peerNamed(const std::string& name, const std::string& expression,
                              const std::filesystem::path& folder) {
  const std::string dir = folder.string();
  if (name == "grep") return Peer{"grep -rci", {"grep", "-rci", "--", expression, dir}};
  if (name == "rg-j1")
    return Peer{"rg -i -c -j1", {"rg", "-i", "-c", "-j1", "--", expression, dir}};
  if (name == "rg") return Peer{"rg -i -c", {"rg", "-i", "-c", "--", expression, dir}};
  if (name == "ugrep-j1") {
    return Peer{"ugrep -i -c -r -J1", {"ugrep", "-i", "-c", "-r", "-J1", "--", expression, dir}};
  }
  return std::nullopt;
}

std::vector<std::string> namesIn(const std::string& list) {
  std::vector<std::string> names;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    names.push_back(list.substr(start, comma - start));
    start = comma + 1;
  }
  return names;
}

// Runs the peer with its output drained through a pipe, so that it does all
// its work (grep skips work when it writes to /dev/null). Adds the counts it
// prints (matching lines per file) to matchingLines when given. -1 when it
// failed.
double timePeer(const Peer& peer, std::size_t* matchingLines = nullptr) {
#ifdef _WIN32
  (void)peer;
  (void)matchingLines;
  return -1;
#else
  std::vector<char*> argv;
  for (const std::string& word : peer.command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  int channel[2];
  if (::pipe(channel) != 0) return -1;
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(channel[1], STDOUT_FILENO);
    ::close(channel[0]);
    ::close(channel[1]);
    ::execvp(argv[0], argv.data());
    std::_Exit(127);
  }
  ::close(channel[1]);
  if (child < 0) {
    ::close(channel[0]);
    return -1;
  }
  std::string output;
  char buffer[1 << 16];
  for (ssize_t got; (got = ::read(channel[0], buffer, sizeof buffer)) > 0;) {
    if (matchingLines) output.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(channel[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  const double elapsed = millisecondsSince(start);
  // Both answer 1 when nothing matched; only 2 and above are failures.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return -1;
  if (matchingLines) {
    std::size_t lineStart = 0;
    for (std::size_t end; (end = output.find('\n', lineStart)) != std::string::npos;
         lineStart = end + 1) {
      const std::size_t colon = output.rfind(':', end);
      if (colon != std::string::npos && colon >= lineStart) {
        *matchingLines += std::strtoull(output.c_str() + colon + 1, nullptr, 10);
      }
    }
  }
  return elapsed;
#endif
}

struct SearchCounts {
  std::size_t hits = 0;
  std::size_t linesWithHits = 0;
  // Lines with a hit spelt as typed (UTF-8), which is all the peers find.
  std::size_t linesWithUtf8Hits = 0;
  int files = 0;
};

// The benchmark's user: never saves a copy and always goes on. Counts the
// hits and prints each one when asked; nothing else is shown.
class CountingSink final : public quillet::SearchSink {
 public:
  explicit CountingSink(bool printing) : printing_(printing) {}

  const SearchCounts& counts() const { return counts_; }

  void listed(int count, const std::string& /*first*/) override { counts_.files = count; }
  void progress(int /*value*/) override {}
  void fileBegun(const std::string& /*name*/) override {}
  void fileDone() override {}
  quillet::AfterHit hit(const quillet::SearchHit& hit) override {
    if (!printing_) return quillet::AfterHit::kContinue;
    ++counts_.hits;
    const bool newLine = lastFile_ != hit.file || lastLine_ != hit.line.index;
    if (newLine) {
      ++counts_.linesWithHits;
      lastUtf8Line_ = false;
    }
    if (!lastUtf8Line_ && hit.endByte - hit.firstByte == hit.expression.size()) {
      ++counts_.linesWithUtf8Hits;
      lastUtf8Line_ = true;
    }
    lastFile_ = hit.file;
    lastLine_ = hit.line.index;
    std::string line = hit.file + ':' + std::to_string(hit.line.index + 1) + ':';
    line += hit.text.lineText(hit.line);
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stdout);
    return quillet::AfterHit::kContinue;
  }
  void failed(quillet::SearchFailure /*failure*/, const std::string& file) override {
    std::cerr << "search failed" << (file.empty() ? "" : " at " + file) << "\n";
  }
  void ended(const std::string& /*expression*/, bool /*found*/) override {}

 private:
  const bool printing_;
  SearchCounts counts_;
  std::string lastFile_;
  std::size_t lastLine_ = 0;
  bool lastUtf8Line_ = false;
};

// One folder-wide search over DIR's "*.txt" files, listing included; prints
// each hit when asked.
SearchCounts searchOnce(const std::string& expression, const std::filesystem::path& folder,
                        bool printing) {
  CountingSink sink(printing);
  quillet::TextView view;
  const toolkit::FileList list = toolkit::readFileList(folder, "*.txt");
  quillet::searchFolder(expression, list.folder, list.names, view, sink);
  return sink.counts();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

int search(const std::string& expression, const std::filesystem::path& folder, int runs,
           const std::vector<Peer>& peers) {
  // The untimed first run warms the page cache and shows what is found; with
  // no timed runs it is the one search of the process, for timing the whole
  // process from outside, and prints only the counts.
  const SearchCounts counts = searchOnce(expression, folder, runs > 0);
  std::fflush(stdout);
  if (runs == 0) {
    std::printf("%d files searched\n", counts.files);
    return 0;
  }
  std::printf("%zu hits on %zu lines in %d files\n", counts.hits, counts.linesWithHits,
              counts.files);
  // The peers read every line as UTF-8: they find the typed spelling only.
  const bool ascii = std::all_of(expression.begin(), expression.end(),
                                 [](char byte) { return static_cast<unsigned char>(byte) < 0x80; });
  const std::size_t comparable = ascii ? counts.linesWithHits : counts.linesWithUtf8Hits;
  if (!ascii) std::printf("%zu of these lines with the UTF-8 spelling\n", comparable);
  for (const Peer& peer : peers) {
    std::size_t lines = 0;
    if (timePeer(peer, &lines) < 0) {
      std::cerr << peer.title << " failed\n";
      return 1;
    }
    std::printf("%s: %zu matching lines (%s)\n", peer.title.c_str(), lines,
                lines == comparable ? "the same" : "DIFFERENT");
  }

  std::vector<double> times;
  std::vector<std::vector<double>> peerTimes(peers.size()), ratios(peers.size());
  for (int run = 0; run < runs; ++run) {
    // The search goes first in every other round.
    double searchTime = -1;
    const auto timeSearch = [&] {
      const auto start = Clock::now();
      searchOnce(expression, folder, false);
      searchTime = millisecondsSince(start);
    };
    if (run % 2 == 1) timeSearch();
    std::vector<double> round;
    for (const Peer& peer : peers) {
      round.push_back(timePeer(peer));
      if (round.back() < 0) {
        std::cerr << peer.title << " failed\n";
        return 1;
      }
    }
    if (run % 2 == 0) timeSearch();
    times.push_back(searchTime);
    std::printf("round %d: search %.1f ms", run + 1, searchTime);
    for (std::size_t i = 0; i < peers.size(); ++i) {
      peerTimes[i].push_back(round[i]);
      ratios[i].push_back(searchTime / round[i]);
      std::printf(", %s %.1f ms (ratio %.3f)", peers[i].title.c_str(), round[i], ratios[i].back());
    }
    std::printf("\n");
  }
  std::printf("median: search %.1f ms", median(times));
  for (std::size_t i = 0; i < peers.size(); ++i) {
    std::printf(", %s %.1f ms (ratio %.3f, %.3f-%.3f)", peers[i].title.c_str(),
                median(peerTimes[i]), median(ratios[i]),
                *std::min_element(ratios[i].begin(), ratios[i].end()),
                *std::max_element(ratios[i].begin(), ratios[i].end()));
  }
  std::printf(" (%d %s)\n", runs, peers.empty() ? "runs" : "rounds");
  return 0;
}

constexpr const char* kUsage =
    "usage: quillet_bench --generate N DIR [--large|--big] [--polish]\n"
    "       quillet_bench EXPR DIR [--runs R] [--peer [NAMES]]\n"
    "       quillet_bench --help\n"
    "\n"
    "Times Quillet's folder-wide search without a window, alone or against grep,\n"
    "ripgrep and ugrep.\n"
    "\n"
    "  --generate N DIR  write N seeded text files into DIR: about 2.5 KB each, or\n"
    "                    with --large 150 B to 96 KiB (log-uniform) and every\n"
    "                    1000th file 1 MiB, or with --big 1 to 5 MiB (uniform);\n"
    "                    with --polish also Polish words with diacritics, the\n"
    "                    frequent one \"\xc5\xbc\xc3\xb3\xc5\x82ty\", every other file in "
    "Windows-1250\n"
    "  EXPR DIR          search DIR's \"*.txt\" files for EXPR as the button does,\n"
    "                    never saving a copy and always going on after a hit; a\n"
    "                    first, untimed run prints one line per hit (listed\n"
    "                    name:line number from 1:line) and the counts, then come\n"
    "                    the timed runs, listing included, and their median\n"
    "  --runs R          R timed runs (default 3); with 0 the untimed run is the\n"
    "                    only one and prints only the file count, for timing the\n"
    "                    whole process from outside\n"
    "  --peer [NAMES]    each timed run is a round of the peers and the search\n"
    "                    (first in every other round), with the round's ratios;\n"
    "                    the median ratios come last. NAMES, comma-separated:\n"
    "                    grep (grep -rci), rg-j1 (rg -i -c -j1), rg (rg -i -c,\n"
    "                    all threads), ugrep-j1 (ugrep -i -c -r -J1); default\n"
    "                    grep,rg-j1. Each peer's count of matching lines is\n"
    "                    checked against the search's lines with hits (for an\n"
    "                    expression beyond ASCII: those with its UTF-8 spelling,\n"
    "                    the only one the peers read)\n"
    "  --help            print this text\n";

int usage() {
  std::cerr << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::cout << kUsage;
    return 0;
  }
  if (args.size() >= 3 && args[0] == "--generate") {
    const int files = std::atoi(args[1].c_str());
    if (files < 0) return usage();
    Sizes sizes = Sizes::kSmall;
    bool polish = false;
    for (std::size_t i = 3; i < args.size(); ++i) {
      if (args[i] == "--large" && sizes == Sizes::kSmall) {
        sizes = Sizes::kLarge;
      } else if (args[i] == "--big" && sizes == Sizes::kSmall) {
        sizes = Sizes::kBig;
      } else if (args[i] == "--polish" && !polish) {
        polish = true;
      } else {
        return usage();
      }
    }
    return generate(files, args[2], sizes, polish);
  }
  if (args.size() < 2) return usage();
  const std::filesystem::path folder = std::filesystem::absolute(args[1]);
  int runs = 3;
  std::vector<Peer> peers;
  for (std::size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--peer") {
      const bool named = i + 1 < args.size() && args[i + 1].rfind("--", 0) != 0;
      for (const std::string& name : namesIn(named ? args[++i] : "grep,rg-j1")) {
        const std::optional<Peer> peer = peerNamed(name, args[0], folder);
        if (!peer) return usage();
        peers.push_back(*peer);
      }
    } else if (args[i] == "--runs" && i + 1 < args.size()) {
      runs = std::max(0, std::atoi(args[++i].c_str()));
    } else {
      return usage();
    }
  }
  try {
    return search(args[0], folder, runs, peers);
  } catch (const std::exception& error) {
    std::cerr << error.what() << "\n";
    return 1;
  }
}

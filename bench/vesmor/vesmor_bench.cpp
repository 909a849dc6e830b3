// vesmor_bench --generate N DIR        writes a seeded folder of N text files
// vesmor_bench [--passes-only] DIR     removes DIR's duplicates as Button1 would
//
// The second form reads the file list, then reads every listed file once and
// times that as the reference; then it runs all the passes headless on DIR
// (deleting there), prints the deleted files in order and last the times and
// the passes' ratio to the reference. --passes-only leaves the reference out,
// so that the whole process can be timed against another duplicate remover.

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "duplicate_removal.h"
#include "file_list_reader.h"
#include "headless_pass_operations.h"
#include "text_loader.h"

namespace {

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

constexpr std::size_t kSmallest = 200;
constexpr std::size_t kLargest = 64 * 1024;

// Random prose: words of a fixed vocabulary, lines of 0 to 14 words.
class TextMaker {
 public:
  explicit TextMaker(std::mt19937_64& random) : random_(random) {
    std::uniform_int_distribution<int> length(1, 10), letter('a', 'z');
    for (auto& word : words_) {
      for (int i = length(random_); i > 0; --i) word.push_back(static_cast<char>(letter(random_)));
    }
  }

  // LF-broken text of exactly `size` bytes (the last line may be cut).
  std::string make(std::size_t size) {
    std::uniform_int_distribution<std::size_t> pick(0, words_.size() - 1);
    std::uniform_int_distribution<int> wordsInLine(0, 14);
    std::string text;
    while (text.size() < size) {
      for (int i = wordsInLine(random_); i > 0; --i) {
        text += words_[pick(random_)];
        if (i > 1) text += ' ';
      }
      text += '\n';
    }
    text.resize(size);
    return text;
  }

 private:
  std::mt19937_64& random_;
  std::vector<std::string> words_ = std::vector<std::string>(2000);
};

std::string withCrLf(const std::string& text) {
  std::string converted;
  converted.reserve(text.size() + text.size() / 16);
  for (const char c : text) {
    if (c == '\n') converted += '\r';
    converted += c;
  }
  return converted;
}

// Sizes are spread evenly on a log scale from 200 B to 64 KiB (mean about
// 11 KiB): many small files, some large ones. About 30% of the files repeat an
// earlier file's text: half of them byte for byte, a third as a twin with the
// other kind of line break (LF / CR LF), the rest without the last line break.
// Names are shuffled so that the files of one text lie apart in the list.
int generate(int count, const std::filesystem::path& folder) {
  std::mt19937_64 random(20240611);
  TextMaker maker(random);
  std::filesystem::create_directories(folder);
  std::uniform_real_distribution<double> logSize(std::log(double(kSmallest)),
                                                 std::log(double(kLargest)));
  std::uniform_real_distribution<double> chance(0.0, 1.0);

  std::vector<int> nameNumbers(count);
  std::iota(nameNumbers.begin(), nameNumbers.end(), 0);
  std::shuffle(nameNumbers.begin(), nameNumbers.end(), random);

  struct Original {
    std::string lfText;
    bool crLf;
  };
  std::vector<Original> originals;
  int duplicates = 0;
  for (int i = 0; i < count; ++i) {
    std::string bytes;
    if (!originals.empty() && chance(random) < 0.3) {
      const Original& of =
          originals[std::uniform_int_distribution<std::size_t>(0, originals.size() - 1)(random)];
      const double kind = chance(random);
      if (kind < 0.5) {
        bytes = of.crLf ? withCrLf(of.lfText) : of.lfText;
      } else if (kind < 0.83) {
        bytes = of.crLf ? of.lfText : withCrLf(of.lfText);
      } else {
        std::string text = of.lfText;
        if (!text.empty() && text.back() == '\n') {
          text.pop_back();
        } else {
          text += '\n';
        }
        bytes = of.crLf ? withCrLf(text) : text;
      }
      ++duplicates;
    } else {
      Original original{maker.make(std::size_t(std::exp(logSize(random)))), chance(random) < 0.2};
      // Keep the CR LF form within the largest size too.
      while (withCrLf(original.lfText).size() > kLargest) original.lfText.resize(kLargest - 4096);
      bytes = original.crLf ? withCrLf(original.lfText) : original.lfText;
      originals.push_back(std::move(original));
    }
    char name[32];
    std::snprintf(name, sizeof name, "plik%05d.txt", nameNumbers[i]);
    std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (folder / name).c_str());
      return 1;
    }
  }
  std::printf("%d files written to %s, %d of them repeating an earlier text\n", count,
              folder.c_str(), duplicates);
  return 0;
}

int removeDuplicates(const std::filesystem::path& folder, bool passesOnly) {
  const auto listStart = Clock::now();
  std::vector<std::string> names = toolkit::readFileList(folder, "*.txt");
  const double listing = millisecondsSince(listStart);

  std::size_t bytes = 0;
  double readOnce = 0;
  if (!passesOnly) {
    vesmor::TextLoader loader;
    vesmor::FileSignature signature;
    const auto readStart = Clock::now();
    for (const auto& name : names) bytes += loader.readBytes(name, signature).size();
    readOnce = millisecondsSince(readStart);
  }

  vesmor::HeadlessPassOperations ops(names);
  vesmor::DuplicateRemoval removal;
  const auto passStart = Clock::now();
  removal.runFirstPass(ops);
  removal.runSecondPass(ops);
  const double passes = millisecondsSince(passStart);

  for (const auto& name : ops.deletedNames()) std::printf("%s\n", name.c_str());
  std::printf("list read: %zu files in %.1f ms\n", names.size(), listing);
  if (!passesOnly) {
    std::printf("read-once reference: every file (%.1f MiB) read once in %.1f ms\n",
                bytes / 1048576.0, readOnce);
  }
  std::printf("passes: %zu deleted, %d remain, %.1f ms\n", ops.deletedNames().size(),
              ops.fileCount(), passes);
  if (!passesOnly) std::printf("ratio: passes / read-once = %.2f\n", passes / readOnce);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    if (argc == 4 && std::string(argv[1]) == "--generate") {
      return generate(std::atoi(argv[2]), argv[3]);
    }
    if (argc == 2) return removeDuplicates(argv[1], false);
    if (argc == 3 && std::string(argv[1]) == "--passes-only")
      return removeDuplicates(argv[2], true);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  std::fprintf(stderr,
               "usage: vesmor_bench --generate N DIR\n       vesmor_bench [--passes-only] DIR\n");
  return 2;
}

#pragma once

// Random folders of the few texts duplicates are made of, for the tests that
// hold the passes against another account of them.

#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

// A few texts per folder, each file holding one of them with line breaks of
// random kinds, with or without a final one; now and then an extra final
// break makes a text of its own.
class RandomTexts {
 public:
  explicit RandomTexts(std::mt19937& random) : random_(random) {
    static const char* const lines[] = {"", "a", "b", "ab", "A", "a "};
    for (int texts = pick(4) + 1; texts > 0; --texts) {
      palette_.emplace_back();
      for (int count = pick(4); count > 0; --count) palette_.back().push_back(lines[pick(6)]);
    }
  }

  std::string next() {
    static const char* const breaks[] = {"\n", "\r\n", "\r"};
    const auto& lines = palette_[pick(static_cast<int>(palette_.size()))];
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      if (i > 0) text += breaks[pick(3)];
      text += lines[i];
    }
    if (!lines.empty() && pick(2) == 0) text += breaks[pick(3)];
    if (pick(8) == 0) text += breaks[pick(3)];
    return text;
  }

 private:
  int pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random_); }

  std::mt19937& random_;
  std::vector<std::vector<std::string>> palette_;
};

// One random folder: its files' texts and which of them are read-only.
struct RandomFolder {
  std::map<std::string, std::string> texts;
  std::set<std::string> readOnly;
};

inline RandomFolder drawFolder(std::mt19937& random) {
  RandomFolder folder;
  RandomTexts randomTexts(random);
  const int count = std::uniform_int_distribution<int>(0, 20)(random);
  for (int i = 0; i < count; ++i) {
    const std::string name = std::string(1, char('a' + i)) + ".txt";
    folder.texts[name] = randomTexts.next();
    if (std::uniform_int_distribution<int>(0, 3)(random) == 0) folder.readOnly.insert(name);
  }
  return folder;
}

// Random folders, checked against a plain model of the passes that loads both
// files from disk for every comparison and reads the folder again after every
// deletion.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <random>
#include <set>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/random_folder.h"
#include "toolkit/core/gauge_model.h"
#include "toolkit/core/whole_file.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

namespace {

// The text view's lines: cut at CR LF, lone CR and lone LF; the empty line
// after a final break does not count.
std::vector<std::string> modelLines(const std::string& bytes) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\r' || bytes[i] == '\n') {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += bytes[i];
    }
  }
  if (lines.back().empty()) lines.pop_back();
  return lines;
}

bool modelReadOnly(const std::string& name) {
  struct stat info {};
  return ::stat(name.c_str(), &info) != 0 || (info.st_mode & S_IWUSR) == 0 ||
         ::access(name.c_str(), W_OK) != 0;
}

struct ModelRecord {
  Names deleted;
  std::vector<std::string> captions;
  std::vector<int> progress;
};

// One pass, step by step, in the current folder.
void modelPass(Names& list, toolkit::GaugeModel& gauge, ModelRecord& record) {
  int last = static_cast<int>(list.size()) - 1;
  int reference = -1;
  int candidate = -1;
  while (reference < last) {
    ++reference;
    record.captions.push_back("Nr : " + std::to_string(reference + 1) + " - " + list[reference]);
    const std::string referenceName = list[reference];
    const auto memo1 = modelLines(toolkit::readWholeFile(referenceName));
    while (candidate < last) {
      ++candidate;
      if (list[candidate] == referenceName) continue;
      const auto memo2 = modelLines(toolkit::readWholeFile(list[candidate]));
      if (memo1 == memo2) {
        if (!modelReadOnly(list[candidate]) && ::unlink(list[candidate].c_str()) == 0) {
          record.deleted.push_back(list[candidate]);
        }
        list = toolkit::readFileList(".", "*.txt").names;
        gauge.setMaxValue(static_cast<int>(list.size()));
        last = static_cast<int>(list.size()) - 1;
      }
    }
    candidate = -1;
    gauge.setProgress(reference);
    record.progress.push_back(gauge.progress());
  }
  gauge.setProgress(gauge.maxValue());
  record.progress.push_back(gauge.progress());
}

template <typename T>
std::vector<T> prefixOf(const std::vector<T>& all, std::size_t size) {
  return std::vector<T>(all.begin(), all.begin() + std::min(size, all.size()));
}

}  // namespace

// The rounds run in blocks that ctest spreads over its workers (two cores
// here and in CI). Every block draws the folders of the rounds before it
// again, so that each round checks the very folder it always has; only
// drawing is repeated, not the passes.
constexpr int kRounds = 2000;
constexpr int kBlocks = 2;
constexpr int kRoundsPerBlock = kRounds / kBlocks;

class DuplicateRemovalModel : public testing::TestWithParam<int> {};

TEST_P(DuplicateRemovalModel, RandomFoldersMatchAPlainModelOfThePasses) {
  std::mt19937 random(7);
  const int firstRound = GetParam() * kRoundsPerBlock;
  for (int round = 0; round < firstRound; ++round) drawFolder(random);
  int roundsWithLaterDeletions = 0;
  for (int round = firstRound; round < firstRound + kRoundsPerBlock; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder ours;
    TempFolder model;
    const auto [texts, readOnly] = drawFolder(random);
    for (const auto& [name, text] : texts) {
      ours.write(name, text);
      model.write(name, text);
      if (readOnly.count(name)) {
        ours.makeReadOnly(name);
        model.makeReadOnly(name);
      }
    }

    Names modelList = toolkit::readFileList(model.path(), "*.txt").names;
    toolkit::GaugeModel gauge;
    gauge.setMaxValue(static_cast<int>(modelList.size()));
    ModelRecord expected;
    modelPass(modelList, gauge, expected);
    const Names expectedFirstPass = expected.deleted;
    modelPass(modelList, gauge, expected);

    vesmor::PassRecorder ops(toolkit::readFileList(ours.path(), "*.txt"));
    const Button1Click click = clickButton1(ops);
    ASSERT_EQ(click.error, "");

    // The first two passes are the model's; further passes only follow them.
    EXPECT_EQ(click.deletedByFirstPass, expectedFirstPass);
    EXPECT_EQ(prefixOf(ops.deletedNames(), expected.deleted.size()), expected.deleted);
    EXPECT_EQ(prefixOf(ops.referenceCaptionHistory(), expected.captions.size()), expected.captions);
    EXPECT_EQ(prefixOf(ops.progressHistory(), expected.progress.size()), expected.progress);

    if (ops.deletedNames().size() > expected.deleted.size()) ++roundsWithLaterDeletions;

    // In the end each text keeps one file, or only read-only ones.
    std::map<std::vector<std::string>, Names> remainingByText;
    std::set<std::vector<std::string>> allTexts;
    for (const auto& [name, text] : texts) {
      allTexts.insert(modelLines(text));
      if (ours.exists(name)) remainingByText[modelLines(text)].push_back(name);
      if (readOnly.count(name)) {
        EXPECT_TRUE(ours.exists(name)) << name << " is read-only";
      }
    }
    EXPECT_EQ(remainingByText.size(), allTexts.size()) << "a text lost its last file";
    for (const auto& [lines, names] : remainingByText) {
      if (names.size() < 2) continue;
      for (const auto& name : names) {
        EXPECT_TRUE(readOnly.count(name)) << name << " is a writable duplicate";
      }
    }
    EXPECT_EQ(ops.remainingNames(), toolkit::readFileList(ours.path(), "*.txt").names);
  }
  // Folders that need a third pass are rare; the seed must still give some
  // in every block.
  EXPECT_GT(roundsWithLaterDeletions, 0);
}

INSTANTIATE_TEST_SUITE_P(SeedBlocks, DuplicateRemovalModel, testing::Range(0, kBlocks));

#include "quillet/core/hits_while_reading.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace {

using Found = std::tuple<std::size_t, std::size_t, std::size_t, std::size_t>;  // position, line

// The hits and lines the search finds in the whole text afterwards.
std::vector<Found> foundAfterwards(const quillet::ExpressionScan& scan, const std::string& text) {
  quillet::TextView view;
  view.setText(text);
  std::vector<Found> found;
  for (auto hit = scan.find(text, 0, quillet::TextLetters::kUpperCased); hit;
       hit = scan.find(text, hit->position + hit->length, quillet::TextLetters::kUpperCased)) {
    const quillet::TextLine line = view.lineHolding(hit->position);
    found.emplace_back(hit->position, line.index, line.start, line.end);
  }
  return found;
}

}  // namespace

// Texts of a few bytes (the letters in both cases, spaces and breaks) grown
// in pieces of every size: the hits and their lines are those a search of the
// whole text finds, also across the ends of pieces.
TEST(HitsWhileReading, FindsWhatTheSearchOfTheWholeTextFinds) {
  std::mt19937 random(11);
  const std::string alphabet = "koatKOAT \n\n";
  for (const std::string expression : {"KOTA", "A", "TT", "K A"}) {
    const quillet::ExpressionScan scan(expression);
    ASSERT_TRUE(quillet::HitsWhileReading::follows(scan));
    for (int round = 0; round < 300; ++round) {
      std::string text(std::uniform_int_distribution<std::size_t>(0, 120)(random), ' ');
      for (char& byte : text) {
        byte = alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)];
      }
      quillet::HitsWhileReading hits(scan, quillet::TextLetters::kUpperCased);
      for (std::size_t size = 0; size < text.size();) {
        const std::size_t pieceStart = size;
        size =
            std::min(text.size(), size + std::uniform_int_distribution<std::size_t>(0, 9)(random));
        hits.grown(std::string_view(text).substr(0, size), pieceStart);
      }
      hits.ended(text);
      std::vector<Found> found;
      for (const quillet::FoundHit& hit : hits.hits().first) {
        found.emplace_back(hit.position, hit.line.index, hit.line.start, hit.line.end);
      }
      EXPECT_FALSE(hits.hits().moreFrom);
      ASSERT_EQ(found, foundAfterwards(scan, text))
          << testing::PrintToString(expression) << " in " << testing::PrintToString(text);
    }
  }
}

TEST(HitsWhileReading, FollowsExpressionsSpeltAlikeInEveryLine) {
  const struct {
    std::string expression;
    bool follows;
  } cases[] = {{"KOTA", true}, {"", false}, {"A\nB", false}, {"A\rB", false}, {"\xc4\x84", false}};
  for (const auto& c : cases) {
    EXPECT_EQ(quillet::HitsWhileReading::follows(quillet::ExpressionScan(c.expression)), c.follows)
        << testing::PrintToString(c.expression);
  }
}

// Past the bound, the hits found stop where the search is to go on; the line
// of the last one still ends where it ends.
TEST(HitsWhileReading, KeepsABoundedNumberOfHits) {
  constexpr std::size_t kMost = quillet::FoundHits::kMost;
  std::string text;
  for (std::size_t i = 0; i < kMost + 3; ++i) text += "xa\n";
  text += "tail";
  const quillet::ExpressionScan scan("A");
  quillet::HitsWhileReading hits(scan, quillet::TextLetters::kUpperCased);
  for (std::size_t size = 0; size < text.size();) {
    const std::size_t pieceStart = size;
    size = std::min(text.size(), size + 1000);
    hits.grown(std::string_view(text).substr(0, size), pieceStart);
  }
  hits.ended(text);
  const quillet::FoundHits& found = hits.hits();
  ASSERT_EQ(found.first.size(), kMost);
  const quillet::FoundHit& last = found.first.back();
  EXPECT_EQ(last.position, 3 * (kMost - 1) + 1);
  EXPECT_EQ(last.line.index, kMost - 1);
  EXPECT_EQ(last.line.start, 3 * (kMost - 1));
  EXPECT_EQ(last.line.end, 3 * (kMost - 1) + 2);
  EXPECT_EQ(found.moreFrom, last.position + 1);
}

/*
 * Erases entries in random order until none is left, checking before each erasure that positions
 * and original indexes still map to each other both ways.
 */
#include "vesmor/core/surviving_entries.h"

#include <gtest/gtest.h>

#include <random>

// Against a plain vector of the survivors, through random erasures.
TEST(SurvivingEntries, PositionsFollowErasures) {
  std::mt19937 random(3);
  for (const std::size_t count : {0u, 1u, 2u, 7u, 64u, 1000u}) {
    vesmor::SurvivingEntries entries(count);
    std::vector<std::size_t> survivors(count);
    for (std::size_t i = 0; i < count; ++i) survivors[i] = i;
    while (!survivors.empty()) {
      ASSERT_EQ(entries.size(), survivors.size());
      for (std::size_t position = 0; position < survivors.size(); ++position) {
        // With 7 entries, once index 2 is erased, position 2 holds index 3.
        ASSERT_EQ(entries.indexAt(position), survivors[position]);
        ASSERT_EQ(entries.positionOf(survivors[position]), position);
      }
      // The upper bound is inclusive; the loop condition keeps size() - 1 from wrapping.
      const std::size_t at =
          std::uniform_int_distribution<std::size_t>(0, survivors.size() - 1)(random);
      entries.erase(survivors[at]);
      entries.erase(survivors[at]);  // a second erasure changes nothing
      EXPECT_FALSE(entries.contains(survivors[at]));
      // Must come last: until here survivors[at] still names the erased entry.
      survivors.erase(survivors.begin() + static_cast<std::ptrdiff_t>(at));
    }
    EXPECT_EQ(entries.size(), 0u);
  }
}

/*
 * Simulates runs of frees against the pace and checks which ones it lets happen at once. A helper
 * asks the pace before each free and reports back a made-up duration for those done at once, so no
 * real disk or clock affects the result. The tests compare the resulting free numbers with exact
 * lists.
 */
#include "vesmor/core/free_pace.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using std::chrono::microseconds;

// Which of `frees` frees are done at once, when those done at once wait for
// the disk where `slow` says.
std::vector<int> freedAtOnce(vesmor::FreePace& pace, int frees,
                             const std::function<bool(int)>& slow) {
  std::vector<int> atOnce;
  for (int free = 0; free < frees; ++free) {
    // A free handed over still uses up its number but reports no duration.
    if (!pace.freeAtOnce()) continue;
    atOnce.push_back(free);
    pace.freedAtOnce(slow(free) ? microseconds(2000) : microseconds(10));
  }
  return atOnce;
}

std::vector<int> range(int first, int end) {
  std::vector<int> numbers;
  for (int n = first; n < end; ++n) numbers.push_back(n);
  return numbers;
}

std::vector<int> joined(std::vector<int> first, const std::vector<int>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

// Frees done at once that wait for the disk: these.
std::function<bool(int)> slowAt(std::set<int> frees) {
  return [frees = std::move(frees)](int free) { return frees.count(free) > 0; };
}

TEST(FreePace, SlowFreesAreHandedOverAndTriedAtOnceLessAndLessOften) {
  struct Case {
    std::string title;
    std::function<bool(int)> slow;
    std::vector<int> atOnce;
  };
  // Each try doubles the next wait, even a quick one: after 34, frees 35 to 98 are handed over and
  // 99 is tried. Coming back does not shorten it: slow frees 100 and 101 hand over 128, so the
  // next try is 230, then 487.
  const std::vector<Case> cases = {
      {"quick frees stay on the walk", slowAt({}), range(0, 600)},
      {"one slow free alone may only have lost the processor", slowAt({5, 7}), range(0, 600)},
      // Two slow: 32 handed over, one tried, 64 handed over, one tried…
      {"a disk slow throughout", [](int) { return true; }, {0, 1, 34, 99, 228, 485}},
      {"two quick tries in a row bring the frees back", slowAt({0, 1}),
       joined({0, 1, 34}, range(99, 600))},
      {"a slow try starts the count of quick ones afresh", slowAt({0, 1, 34}),
       joined({0, 1, 34, 99}, range(228, 600))},
      {"frees slow again after coming back are handed over again", slowAt({0, 1, 100, 101}),
       joined(joined({0, 1, 34}, range(99, 102)), joined({230}, range(487, 600)))},
  };
  for (const Case& c : cases) {
    vesmor::FreePace pace;
    EXPECT_EQ(freedAtOnce(pace, 600, c.slow), c.atOnce) << c.title;
  }
}

TEST(FreePace, EachPassBeginsFreeingAtOnce) {
  vesmor::FreePace pace;
  freedAtOnce(pace, 10, [](int) { return true; });
  ASSERT_FALSE(pace.freeAtOnce());

  // Frees 0 and 1 were slow, so the pace is still handing over here; reset must also restore the
  // first wait of 32, giving 34 again.
  pace.reset();

  EXPECT_EQ(freedAtOnce(pace, 40, slowAt({0, 1})), (std::vector<int>{0, 1, 34}));
}

}  // namespace

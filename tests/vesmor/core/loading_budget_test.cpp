#include "vesmor/core/loading_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <string>

#include "testing/core/temp_folder.h"
#include "tests/vesmor/core/button1_click.h"
#include "toolkit/core/folder_listing.h"

using namespace std::chrono_literals;
using vesmor::LoadingBudget;

namespace {

// The shortest text counted.
constexpr std::uint64_t kLong = LoadingBudget::kCountedFrom;

// Whether taking `bytes` on another thread gets through within `bound`; the
// share taken is handed back through `taken`.
bool takenWithin(LoadingBudget& budget, std::uint64_t bytes,
                 std::future<LoadingBudget::Share>& taken, std::chrono::milliseconds bound) {
  taken = std::async(std::launch::async, [&budget, bytes] { return budget.take(bytes); });
  return taken.wait_for(bound) == std::future_status::ready;
}

}  // namespace

TEST(LoadingBudget, ALongTextWaitsForRoomAndOneLargerThanAllGoesAlone) {
  LoadingBudget budget(10 * kLong);
  LoadingBudget::Share first = budget.take(6 * kLong);
  EXPECT_EQ(budget.held(), 6 * kLong);

  // Short texts are never counted, and never wait.
  std::future<LoadingBudget::Share> shortOne;
  ASSERT_TRUE(takenWithin(budget, kLong - 1, shortOne, 5s));
  EXPECT_EQ(shortOne.get().bytes(), 0U);

  std::future<LoadingBudget::Share> second;
  EXPECT_FALSE(takenWithin(budget, 5 * kLong, second, 100ms)) << "taken beyond the budget";
  first.giveBack();
  ASSERT_EQ(second.wait_for(5s), std::future_status::ready) << "still waiting with room free";
  LoadingBudget::Share secondShare = second.get();
  EXPECT_EQ(budget.held(), 5 * kLong);

  std::future<LoadingBudget::Share> huge;
  EXPECT_FALSE(takenWithin(budget, 30 * kLong, huge, 100ms)) << "taken beside another";
  secondShare.giveBack();
  ASSERT_EQ(huge.wait_for(5s), std::future_status::ready) << "never loaded alone";
  EXPECT_EQ(budget.held(), 30 * kLong);
  huge.get().giveBack();
  EXPECT_EQ(budget.held(), 0U);
}

// A share kept after the click would make every later long file wait for
// ever: long twins go, and nothing stays counted.
TEST(LoadingBudget, AClickOnLongTwinsGivesEveryShareBack) {
  TempFolder folder;
  const std::string text = std::string(kLong, 'a') + "\n";
  for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) folder.write(name, text);
  folder.write("e.txt", std::string(kLong, 'e'));
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));

  const Button1Click click = clickButton1(ops);

  EXPECT_EQ(click.error, "");
  EXPECT_EQ(ops.deletedNames().size(), 3U);
  EXPECT_EQ(ops.remainingNames().size(), 2U);
  EXPECT_TRUE(folder.exists("e.txt"));
  EXPECT_EQ(LoadingBudget::ofThisProcess().held(), 0U);
}

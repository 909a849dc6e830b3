// Questions asked with a bound: what answers in time is kept, what does not
// is left out and, while it still waits, never asked or waited for again.

#include "toolkit/core/answers_within.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace std::chrono_literals;
using toolkit::Question;

namespace {

// A question that waits until the test lets it answer. Its thread may
// outlive the test's locals, so it holds what it needs itself.
struct HeldAnswer {
  std::promise<void> release;
  std::shared_future<void> released{release.get_future().share()};
  std::atomic<int> asked{0};
};

Question<int> heldQuestion(const std::shared_ptr<HeldAnswer>& held) {
  return {"held", [held] {
            ++held->asked;
            held->released.wait();
            return 7;
          }};
}

Question<int> quickQuestion(const char* key, int answer) {
  return {key, [answer] { return answer; }};
}

std::chrono::steady_clock::duration timeOf(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::steady_clock::now() - start;
}

}  // namespace

// Once every question has answered, nothing is waited for: the bound is far
// off.
TEST(AnswersWithin, KeepsTheAnswersInOrderAndGivesNoneForAFailedQuestion) {
  std::vector<std::optional<int>> answers;
  const auto took = timeOf([&] {
    answers = toolkit::answersWithin<int>(
        60s, {quickQuestion("one", 1),
              {"fails", []() -> int { throw std::runtime_error("no such drive"); }},
              quickQuestion("three", 3)});
  });
  EXPECT_EQ(answers, (std::vector<std::optional<int>>{1, std::nullopt, 3}));
  EXPECT_LT(took, 30s);
}

TEST(AnswersWithin, AQuestionStillWaitingIsLeftOutAndNeitherAskedNorWaitedForAgain) {
  const auto held = std::make_shared<HeldAnswer>();
  EXPECT_EQ(toolkit::answersWithin<int>(50ms, {heldQuestion(held), quickQuestion("quick", 5)}),
            (std::vector<std::optional<int>>{std::nullopt, 5}));
  EXPECT_EQ(held->asked, 1);

  std::vector<std::optional<int>> again;
  const auto took = timeOf([&] {
    again = toolkit::answersWithin<int>(60s, {heldQuestion(held), quickQuestion("quick", 5)});
  });
  EXPECT_EQ(again, (std::vector<std::optional<int>>{std::nullopt, 5}));
  EXPECT_LT(took, 30s);
  EXPECT_EQ(held->asked, 1);

  // Once the first asking has its answer, the question is asked anew.
  held->release.set_value();
  std::optional<int> answer;
  for (int attempt = 0; attempt < 1000 && !answer; ++attempt) {
    answer = toolkit::answersWithin<int>(10s, {heldQuestion(held)}).front();
    if (!answer) std::this_thread::sleep_for(5ms);
  }
  EXPECT_EQ(answer, 7);
  EXPECT_EQ(held->asked, 2);
}

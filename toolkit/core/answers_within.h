#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace toolkit {

// A question to the system that may never be answered (a volume whose
// server is gone, a stopped file system daemon). The key names it across
// askings.
template <typename Answer>
struct Question {
  std::string key;
  std::function<Answer()> ask;
};

namespace detail {

struct BoundedJob {
  std::string key;
  std::function<void()> run;
};

// Runs each job on a thread of its own and waits until all have ended or the
// bound has passed: for each job, whether it ended in time. A job whose key
// is still running from an earlier call is not started again and counts as
// not ended, without being waited for. Threads still running at the bound
// are left to end on their own, or with the process.
std::vector<bool> runWithin(std::chrono::milliseconds bound, std::vector<BoundedJob> jobs);

}  // namespace detail

// The answers that come within the bound, all questions asked at once; none
// for a question that is not answered in time, that throws, or that is
// still waiting for its answer from an earlier asking (it is not asked
// again until that answer has come).
template <typename Answer>
std::vector<std::optional<Answer>> answersWithin(std::chrono::milliseconds bound,
                                                 std::vector<Question<Answer>> questions) {
  // Shared with the threads: a late answer lands here after the caller left.
  auto answers = std::make_shared<std::vector<std::optional<Answer>>>(questions.size());
  std::vector<detail::BoundedJob> jobs;
  for (std::size_t i = 0; i < questions.size(); ++i) {
    jobs.push_back({std::move(questions[i].key),
                    [answers, i, ask = std::move(questions[i].ask)] { (*answers)[i] = ask(); }});
  }
  const std::vector<bool> ended = detail::runWithin(bound, std::move(jobs));
  std::vector<std::optional<Answer>> inTime(ended.size());
  for (std::size_t i = 0; i < ended.size(); ++i) {
    if (ended[i]) inTime[i] = std::move((*answers)[i]);
  }
  return inTime;
}

}  // namespace toolkit

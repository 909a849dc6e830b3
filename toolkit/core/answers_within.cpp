#include "toolkit/core/answers_within.h"

#include <condition_variable>
#include <mutex>
#include <set>
#include <system_error>
#include <thread>

namespace toolkit::detail {
namespace {

// The keys whose jobs run now, over all calls. Never destroyed: a job that
// ends while the process exits still finds it.
struct RunningKeys {
  std::mutex mutex;
  std::set<std::string> keys;
};

RunningKeys& runningKeys() {
  static RunningKeys* const running = new RunningKeys;
  return *running;
}

// What one call waits on; the threads keep it alive past the call.
struct Waiting {
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<bool> ended;
  std::size_t running = 0;
};

}  // namespace

std::vector<bool> runWithin(std::chrono::milliseconds bound, std::vector<BoundedJob> jobs) {
  const auto deadline = std::chrono::steady_clock::now() + bound;
  auto waiting = std::make_shared<Waiting>();
  waiting->ended.assign(jobs.size(), false);
  RunningKeys& running = runningKeys();
  for (std::size_t i = 0; i < jobs.size(); ++i) {
    const std::string key = jobs[i].key;
    {
      const std::lock_guard lock(running.mutex);
      if (!running.keys.insert(key).second) continue;  // still waiting from before
    }
    {
      const std::lock_guard lock(waiting->mutex);
      ++waiting->running;
    }
    try {
      std::thread([waiting, i, job = std::move(jobs[i])] {
        try {
          job.run();
        } catch (...) {
          // A failed question has no answer.
        }
        {
          // Free the key first: an asking right after this call may ask again.
          RunningKeys& keys = runningKeys();
          const std::lock_guard lock(keys.mutex);
          keys.keys.erase(job.key);
        }
        const std::lock_guard lock(waiting->mutex);
        waiting->ended[i] = true;
        --waiting->running;
        waiting->changed.notify_all();
      }).detach();
    } catch (const std::system_error&) {
      // No thread to be had: the question goes unanswered.
      {
        const std::lock_guard lock(running.mutex);
        running.keys.erase(key);
      }
      const std::lock_guard lock(waiting->mutex);
      --waiting->running;
    }
  }
  std::unique_lock lock(waiting->mutex);
  waiting->changed.wait_until(lock, deadline, [&] { return waiting->running == 0; });
  return waiting->ended;
}

}  // namespace toolkit::detail

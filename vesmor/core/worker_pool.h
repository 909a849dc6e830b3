#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <limits>
#include <mutex>
#include <thread>
#include <vector>

namespace vesmor {

// The threads that work beside the walk of a pass: reading files ahead of it
// and freeing the files it deleted. Tasks start in the order they are posted,
// each on the first thread free, on at most `threads` threads, started only
// when a task finds none free. post() waits while `mostWaiting` tasks wait to
// start; wait() waits until every task posted has ended; the pool's end waits
// for them too. Where the system gives no thread at all, a task runs on the
// thread that posts it. Tasks must not throw.
class WorkerPool {
 public:
  explicit WorkerPool(std::size_t threads,
                      std::size_t mostWaiting = std::numeric_limits<std::size_t>::max());
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void post(std::function<void()> task);
  void wait();

 private:
  void work();

  const std::size_t mostThreads_;
  const std::size_t mostWaiting_;
  std::mutex mutex_;
  std::condition_variable posted_;  // a task waits, or the pool ends
  std::condition_variable ended_;   // a task ended
  std::deque<std::function<void()>> waiting_;
  std::size_t unfinished_ = 0;  // waiting or running
  std::size_t idle_ = 0;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vesmor

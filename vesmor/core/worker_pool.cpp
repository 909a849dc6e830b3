/*
 * Runs posted tasks, oldest first, on threads started only when none is idle, up to a limit.
 * post() blocks while the queue is full; work() takes tasks out under the shared mutex but runs
 * them unlocked.
 */
#include "vesmor/core/worker_pool.h"

#include <system_error>
#include <utility>

namespace vesmor {

WorkerPool::WorkerPool(std::size_t threads, std::size_t mostWaiting)
    : mostThreads_(threads), mostWaiting_(mostWaiting) {}

WorkerPool::~WorkerPool() {
  {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return unfinished_ == 0; });
    ending_ = true;
  }
  posted_.notify_all();
  for (auto& thread : threads_) thread.join();
}

void WorkerPool::post(std::function<void()> task) {
  {
    std::unique_lock lock(mutex_);
    ended_.wait(lock, [this] { return waiting_.size() < mostWaiting_; });
    if (idle_ == 0 && threads_.size() < mostThreads_) {
      try {
        threads_.emplace_back([this] { work(); });
      } catch (const std::system_error&) {
        // With no worker at all a queued task would never run, so the caller runs it itself,
        // unlocked.
        if (threads_.empty()) {
          lock.unlock();
          task();
          return;
        }
      }
    }
    waiting_.push_back(std::move(task));
    // Counts running tasks too, so wait() does not return merely because the queue is empty.
    ++unfinished_;
  }
  posted_.notify_one();
}

void WorkerPool::wait() {
  std::unique_lock lock(mutex_);
  ended_.wait(lock, [this] { return unfinished_ == 0; });
}

void WorkerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    posted_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
    --idle_;
    if (waiting_.empty()) return;  // ending
    std::function<void()> task = std::move(waiting_.front());
    waiting_.pop_front();
    lock.unlock();
    task();
    lock.lock();
    --unfinished_;
    // wait(), the destructor and a blocked post() share this condition, so all are woken.
    ended_.notify_all();
  }
}

}  // namespace vesmor

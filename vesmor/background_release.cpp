#include "background_release.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "set_aside.h"

namespace vesmor {
namespace {

// Waits for the disk overlap up to about this many at once; more brought
// little on the disks measured (see the README's benchmark section).
constexpr std::size_t kWorkers = 16;

// How long an idle worker looks for the next file before it sleeps: longer
// than a deletion takes the walk, short against anyone's patience.
constexpr auto kLookingFor = std::chrono::microseconds(300);

// The same file, unchanged since it was set aside. The change time is the
// one the rename gave it.
bool unchanged(const std::string& privateName, const toolkit::FileStatus& setAsideAs) {
  toolkit::FileStatus now;
  return toolkit::statusOfName(privateName, false, now) && now == setAsideAs;
}

}  // namespace

BackgroundRelease::~BackgroundRelease() {
  {
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [this] { return unfinished_ == 0; });
    stopping_ = true;
  }
  workArrived_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void BackgroundRelease::release(std::string privateName, std::string name,
                                const toolkit::FileStatus& setAsideAs) {
  Job job{std::move(privateName), std::move(name), setAsideAs};
  bool wake = false;
  {
    std::unique_lock lock(mutex_);
    ++unfinished_;
    if (idleWorkers_ == 0 && workers_.size() < kWorkers) {
      try {
        workers_.emplace_back([this] { runWorker(); });
      } catch (const std::system_error&) {
        if (workers_.empty()) {
          // No thread at all: free it here.
          lock.unlock();
          finish(job);
          return;
        }
      }
    }
    jobs_.push_back(std::move(job));
    queued_.store(jobs_.size(), std::memory_order_release);
    // A worker that is still looking finds it without being woken.
    wake = sleepingWorkers_ > 0 && idleWorkers_ == sleepingWorkers_;
  }
  if (wake) workArrived_.notify_one();
}

void BackgroundRelease::runWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    if (jobs_.empty()) {
      ++idleWorkers_;
      lock.unlock();
      const auto until = std::chrono::steady_clock::now() + kLookingFor;
      while (queued_.load(std::memory_order_acquire) == 0 &&
             std::chrono::steady_clock::now() < until) {
        std::this_thread::yield();
      }
      lock.lock();
      if (jobs_.empty() && !stopping_) {
        ++sleepingWorkers_;
        workArrived_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        --sleepingWorkers_;
      }
      --idleWorkers_;
      if (jobs_.empty()) return;  // stopping
    }
    const Job job = std::move(jobs_.front());
    jobs_.pop_front();
    queued_.store(jobs_.size(), std::memory_order_release);
    lock.unlock();
    finish(job);
    lock.lock();
  }
}

void BackgroundRelease::finish(const Job& job) {
  std::optional<Failure> refused;
  if (!unchanged(job.privateName, job.setAsideAs)) {
    // Written through a descriptor opened before: no longer what was compared.
    putBack(calls_, job.privateName, job.name);
  } else if (const int error = calls_.remove(job.privateName); error != 0 && error != ENOENT) {
    putBack(calls_, job.privateName, job.name);
    refused = Failure{job.name, error};
  }
  std::lock_guard lock(mutex_);
  if (refused && !failure_) failure_ = std::move(refused);
  if (--unfinished_ == 0) allDone_.notify_all();
}

void BackgroundRelease::wait() {
  std::unique_lock lock(mutex_);
  allDone_.wait(lock, [this] { return unfinished_ == 0; });
}

std::optional<BackgroundRelease::Failure> BackgroundRelease::takeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::nullopt);
}

}  // namespace vesmor

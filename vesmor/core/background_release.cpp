#include "vesmor/core/background_release.h"

#include <cerrno>
#include <chrono>
#include <system_error>
#include <utility>

#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

// Waits for the disk overlap up to about this many at once; more brought
// nothing on the disks measured (see the README's benchmark section).
constexpr std::size_t kWorkers = 16;

// At most this many files wait to be freed; the walk waits for room. A
// folder that stops being writable leaves no more of them hidden, and more
// room brought little on the disks measured (see docs/benchmarks.md).
constexpr std::size_t kMostWaiting = 256;

// A free that takes longer waited for the device, not for the processor.
constexpr auto kSlowFree = std::chrono::microseconds(100);

// The same file, unchanged since it was last checked.
bool unchanged(const toolkit::Folder& folder, const std::string& privateName,
               const toolkit::FileStatus& checkedAs) {
  toolkit::FileStatus now;
  return toolkit::platform::statusOfName(folder, privateName, false, now) && now == checkedAs;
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

void BackgroundRelease::release(const toolkit::Folder& folder, std::string privateName,
                                std::string name, std::string kept,
                                const toolkit::FileStatus& checkedAs, toolkit::WholeFile opened) {
  Job job{&folder,   std::move(privateName), std::move(name), std::move(kept),
          checkedAs, std::move(opened)};
  if (!inBackground_) {
    {
      std::lock_guard lock(mutex_);
      ++unfinished_;
    }
    const auto start = std::chrono::steady_clock::now();
    finish(std::move(job), false);  // it was checked just now
    // Two in a row: one alone may only have lost the processor for a while.
    slowInARow_ = std::chrono::steady_clock::now() - start >= kSlowFree ? slowInARow_ + 1 : 0;
    inBackground_ = slowInARow_ >= 2;
    return;
  }
  {
    std::unique_lock lock(mutex_);
    allDone_.wait(lock, [this] { return unfinished_ < kMostWaiting; });
    ++unfinished_;
    if (idleWorkers_ == 0 && workers_.size() < kWorkers) {
      try {
        workers_.emplace_back([this] { runWorker(); });
      } catch (const std::system_error&) {
        if (workers_.empty()) {
          // No thread at all: free it here.
          lock.unlock();
          finish(std::move(job), true);
          return;
        }
      }
    }
    jobs_.push_back(std::move(job));
  }
  workArrived_.notify_one();
}

void BackgroundRelease::runWorker() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idleWorkers_;
    workArrived_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idleWorkers_;
    if (jobs_.empty()) return;  // stopping
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    lock.unlock();
    finish(std::move(job), true);
    lock.lock();
  }
}

void BackgroundRelease::finish(Job job, bool checkFirst) {
  std::optional<Failure> refused;
  const toolkit::Folder& folder = *job.folder;
  if (checkFirst && !unchanged(folder, job.privateName, job.checkedAs)) {
    // Written through a descriptor opened before: no longer what was compared.
    giveBack(folder, job.privateName, job.name);
  } else if (const int error = calls_.remove(folder, job.privateName); error == 0) {
    // The last close frees the blocks, which may wait for the disk.
    job.opened.close();
    journal_.deleted(folder, job.privateName, job.name, job.kept);
  } else if (error != ENOENT) {
    giveBack(folder, job.privateName, job.name);
    refused = Failure{job.folder, job.name, error};
  }
  job.opened.close();
  std::lock_guard lock(mutex_);
  if (refused && !failure_) failure_ = std::move(refused);
  --unfinished_;
  allDone_.notify_all();
}

void BackgroundRelease::giveBack(const toolkit::Folder& folder, const std::string& privateName,
                                 const std::string& name) {
  if (const auto nameNow = putBack(calls_, folder, privateName, name)) {
    journal_.putBack(folder, privateName, *nameNow);
    return;
  }
  std::lock_guard lock(mutex_);
  ++hidden_;
}

bool BackgroundRelease::failed() {
  std::lock_guard lock(mutex_);
  return failure_.has_value();
}

int BackgroundRelease::takeHiddenCount() {
  std::lock_guard lock(mutex_);
  return std::exchange(hidden_, 0);
}

void BackgroundRelease::wait() {
  std::unique_lock lock(mutex_);
  allDone_.wait(lock, [this] { return unfinished_ == 0; });
  inBackground_ = false;
  slowInARow_ = 0;
}

std::optional<BackgroundRelease::Failure> BackgroundRelease::takeFailure() {
  std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::nullopt);
}

}  // namespace vesmor

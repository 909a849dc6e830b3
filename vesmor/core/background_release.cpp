#include "vesmor/core/background_release.h"

#include <cerrno>
#include <chrono>
#include <utility>

#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

// Waits for the disk overlap up to about this many at once; more brought
// nothing on the disks measured (see docs/benchmarks.md).
constexpr std::size_t kWorkers = 16;

// At most this many files wait to be freed; the walk waits for room. A
// folder that stops being writable leaves no more of them hidden, and more
// room brought little on the disks measured.
constexpr std::size_t kMostWaiting = 256;

// The same file, unchanged since it was last checked.
bool unchanged(const toolkit::Folder& folder, const std::string& privateName,
               const toolkit::FileStatus& checkedAs) {
  toolkit::FileStatus now;
  return toolkit::platform::statusOfName(folder, privateName, false, now) && now == checkedAs;
}

}  // namespace

BackgroundRelease::BackgroundRelease(DeletionJournal& journal, FolderCalls& calls)
    : journal_(journal), calls_(calls), workers_(kWorkers, kMostWaiting) {}

void BackgroundRelease::release(const toolkit::Folder& folder, std::string privateName,
                                std::string name, std::string kept,
                                const toolkit::FileStatus& checkedAs, toolkit::WholeFile opened,
                                bool leased) {
  Job job{&folder,   std::move(privateName), std::move(name), std::move(kept),
          checkedAs, std::move(opened),      leased};
  if (pace_.freeAtOnce()) {
    const auto start = std::chrono::steady_clock::now();
    finish(job, false);  // it was checked just now
    pace_.freedAtOnce(std::chrono::steady_clock::now() - start);
    return;
  }
  // A task is copied around; the job, holding the open file, is not.
  auto held = std::make_shared<Job>(std::move(job));
  workers_.post([this, held] { finish(*held, true); });
}

void BackgroundRelease::finish(Job& job, bool checkFirst) {
  std::optional<Failure> refused;
  const toolkit::Folder& folder = *job.folder;
  if ((checkFirst && !unchanged(folder, job.privateName, job.checkedAs)) ||
      (job.leased && !toolkit::platform::writersStillOut(job.opened.descriptor()))) {
    // Written through a descriptor opened before: no longer what was compared.
    // Or a program has begun to open it for writing and waits for the lease:
    // it is to find its file.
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
  if (refused) {
    const std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(refused);
  }
}

void BackgroundRelease::giveBack(const toolkit::Folder& folder, const std::string& privateName,
                                 const std::string& name) {
  if (const auto nameNow = putBack(calls_, folder, privateName, name)) {
    journal_.putBack(folder, privateName, *nameNow);
    return;
  }
  const std::lock_guard lock(mutex_);
  ++hidden_;
}

void BackgroundRelease::wait() {
  workers_.wait();
  pace_.reset();
}

std::optional<BackgroundRelease::Failure> BackgroundRelease::takeFailure() {
  const std::lock_guard lock(mutex_);
  return std::exchange(failure_, std::nullopt);
}

bool BackgroundRelease::failed() {
  const std::lock_guard lock(mutex_);
  return failure_.has_value();
}

int BackgroundRelease::takeHiddenCount() {
  const std::lock_guard lock(mutex_);
  return std::exchange(hidden_, 0);
}

}  // namespace vesmor

#include "vesmor/core/fingerprinting_ahead.h"

#include <algorithm>
#include <thread>

#include "vesmor/core/text_fingerprints.h"

namespace vesmor {

namespace {

// The calling thread is one of them. Fewer files than threads need no more.
std::size_t workersFor(std::size_t files) {
  const std::size_t threads = std::max(1u, std::thread::hardware_concurrency());
  return std::min(threads, files) - (files == 0 ? 0 : 1);
}

}  // namespace

FingerprintingAhead::FingerprintingAhead(const toolkit::Folder& folder, std::vector<File> files)
    : folder_(folder),
      files_(std::move(files)),
      outcomes_(files_.size()),
      done_(std::make_unique<std::atomic<int>[]>(files_.size())),
      workers_(workersFor(files_.size())) {
  for (std::size_t i = workersFor(files_.size()); i > 0; --i) {
    workers_.post([this] { checkUntilNoneLeft(); });
  }
}

FingerprintingAhead::~FingerprintingAhead() {
  stopping_ = true;
  workers_.wait();
}

void FingerprintingAhead::checkUntilNoneLeft() {
  TextLoader loader;
  while (!stopping_.load(std::memory_order_relaxed)) {
    const std::size_t index = next_.fetch_add(1, std::memory_order_relaxed);
    if (index >= files_.size()) return;
    check(index, loader);
  }
}

const FingerprintingAhead::Outcome& FingerprintingAhead::outcome(std::size_t index) {
  // The walk has nothing else to do until it has the outcome, so it checks
  // the next file not taken up, even one past the one it waits for.
  while (done_[index].load(std::memory_order_acquire) == 0) {
    const std::size_t next = next_.load(std::memory_order_relaxed) < files_.size()
                                 ? next_.fetch_add(1, std::memory_order_relaxed)
                                 : files_.size();
    if (next < files_.size()) {
      check(next, callerLoader_);
    } else {
      std::unique_lock lock(doneMutex_);
      doneChanged_.wait(lock, [&] { return done_[index].load(std::memory_order_acquire) != 0; });
    }
  }
  return outcomes_[index];
}

void FingerprintingAhead::check(std::size_t index, TextLoader& loader) {
  const File& file = files_[index];
  Outcome& outcome = outcomes_[index];
  try {
    if (file.fingerprinted) {
      FileSignature now;
      if (currentSignature(folder_, *file.name, now) && now == file.signature) {
        outcome.kind = Outcome::Kind::kUnchanged;
      }
    }
    if (outcome.kind != Outcome::Kind::kUnchanged) {
      const std::string_view text =
          loader.tryLoadText(folder_, *file.name, outcome.signature, outcome.failure);
      if (!outcome.failure) {
        outcome.kind = Outcome::Kind::kLoaded;
        outcome.fingerprint = textFingerprint(text);
      }
    }
  } catch (...) {
    outcome.kind = Outcome::Kind::kFailed;
    outcome.exception = std::current_exception();
  }
  done_[index].store(1, std::memory_order_release);
  // Taken between the store and the wake-up, so that a walk that saw the flag
  // unset is already waiting when it comes.
  { const std::lock_guard lock(doneMutex_); }
  doneChanged_.notify_all();
}

}  // namespace vesmor

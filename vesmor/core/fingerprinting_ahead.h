#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "vesmor/core/file_signature.h"
#include "vesmor/core/text_loader.h"
#include "vesmor/core/worker_pool.h"

namespace vesmor {

// Checks the fingerprints a pass will need on worker threads, ahead of the
// walk that needs them, while the walk goes on. The walk takes each outcome
// when it reaches the file, so a file that could not be loaded is reported at
// the same point of the walk as if the walk had loaded it itself. Workers only
// look files up, read and hash them; they change nothing.
class FingerprintingAhead {
 public:
  struct File {
    const std::string* name = nullptr;  // must stay valid while this object lives
    // A file fingerprinted before is looked up first and read again only when
    // its signature differs from this one.
    bool fingerprinted = false;
    FileSignature signature;
  };

  struct Outcome {
    enum class Kind { kUnchanged, kLoaded, kFailed };
    Kind kind = Kind::kFailed;
    FileSignature signature;  // kLoaded
    std::uint64_t fingerprint = 0;
    LoadFailure failure;           // kFailed, unless...
    std::exception_ptr exception;  // ...something else went wrong
  };

  // Starts checking the files in their order, on as many threads (the calling
  // one included, while it waits for an outcome) as the machine has cores.
  FingerprintingAhead(const toolkit::Folder& folder, std::vector<File> files);
  // Stops the workers; outcomes not taken are dropped.
  ~FingerprintingAhead();
  FingerprintingAhead(const FingerprintingAhead&) = delete;
  FingerprintingAhead& operator=(const FingerprintingAhead&) = delete;

  // The outcome for files[index]. Until it is there, the calling thread checks
  // files that no worker has taken up yet.
  const Outcome& outcome(std::size_t index);

 private:
  void checkUntilNoneLeft();
  void check(std::size_t index, TextLoader& loader);

  const toolkit::Folder& folder_;
  std::vector<File> files_;
  std::vector<Outcome> outcomes_;
  std::unique_ptr<std::atomic<int>[]> done_;  // 1 once outcomes_[i] is written
  // Wakes the walk when an outcome it waits for is written. Not the atomics'
  // own wait: GCC 12's libstdc++ can lose its wake-ups where the system has no
  // futex (mingw-w64), and the walk then sleeps for good.
  std::mutex doneMutex_;
  std::condition_variable doneChanged_;
  std::atomic<std::size_t> next_{0};  // the first file not taken up
  std::atomic<bool> stopping_{false};
  TextLoader callerLoader_;
  WorkerPool workers_;  // last: it ends first, waiting for the workers
};

}  // namespace vesmor

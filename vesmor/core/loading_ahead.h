#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "vesmor/core/text_loader.h"
#include "vesmor/core/worker_pool.h"

namespace vesmor {

// Loads, on a thread of its own, the files that the walk expects to compare
// next, so that the walk finds them open and read: once every file has a
// fingerprint, the walk knows which files each turn will compare, and
// opening and reading them was half of its time per deletion. What it hands
// over is only a head start: the walk's own checks before a deletion stay as
// they are (see TextLoader::loadAhead and VerifiedDeletion).
//
// Expected loads belong to a turn (any number that grows from turn to turn); a
// load that the walk does not take by the time a later turn begins is
// dropped. Files are named by the walk's own strings, which must outlive the
// loads.
class LoadingAhead {
 public:
  LoadingAhead() = default;
  ~LoadingAhead();
  LoadingAhead(const LoadingAhead&) = delete;
  LoadingAhead& operator=(const LoadingAhead&) = delete;

  // How many loads may wait at most.
  static constexpr std::size_t kCapacity = 16;
  std::size_t room() const { return kCapacity - (tail_ - head_); }

  // Queues a load of `name` in the folder for the given turn (there must be
  // room). The folder must outlive the load.
  void expect(const toolkit::Folder& folder, std::uint64_t turn, const std::string& name);
  // Drops the loads expected for earlier turns.
  void beginTurn(std::uint64_t turn);
  // If `name` was expected for the current turn and has been loaded, hands
  // the loaded file over into `loader` (which keeps it open with its text)
  // and returns true. A load still running is waited for; one not yet begun
  // is dropped, as the caller loads the file itself.
  bool take(const std::string& name, TextLoader& loader);
  // Waits until every expected load is done or passed over.
  void waitUntilLoaded();
  // Drops every load.
  void clear();

 private:
  struct Slot {
    std::uint64_t turn = 0;
    const toolkit::Folder* folder = nullptr;
    const std::string* name = nullptr;
    TextLoader loader;
    bool loaded = false;
    bool dropped = false;
  };

  void loadWhileAnyQueued();
  // Hands the loads queued over to the worker, unless it has them.
  void startLoading(std::unique_lock<std::mutex>& lock);
  Slot& slotAt(std::uint64_t index) { return slots_[index % kCapacity]; }
  void dropFinishedAtHead();

  // Loads queue in [head_, tail_); the worker has finished those before
  // next_, and works on next_ while busy_ is set; it is at work while
  // loading_ is set. Only the walk's thread changes head_ and tail_; every
  // change is made under the mutex.
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<Slot> slots_ = std::vector<Slot>(kCapacity);
  std::uint64_t head_ = 0;
  std::uint64_t tail_ = 0;
  std::uint64_t next_ = 0;
  bool busy_ = false;
  bool loading_ = false;
  std::uint64_t turn_ = 0;
  WorkerPool worker_{1};  // last: it ends first, waiting for the worker
};

}  // namespace vesmor

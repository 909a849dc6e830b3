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

// Opens, on a thread of its own, the files that the walk expects to compare
// next, so that the walk finds them open with their signatures: once every
// file has a fingerprint, the walk knows which files each turn will compare,
// and looking each one up and opening it was a large part of its time per
// deletion. The walk reads a file only once it is set aside (see
// VerifiedDeletion), so nothing is read ahead. What it hands over is only a
// head start: the walk's own checks before a deletion stay as they are.
//
// Expected openings belong to a turn (any number that grows from turn to
// turn); one that the walk does not take by the time a later turn begins is
// dropped. Files are named by the walk's own strings, which must outlive the
// openings.
class OpeningAhead {
 public:
  OpeningAhead() = default;
  ~OpeningAhead();
  OpeningAhead(const OpeningAhead&) = delete;
  OpeningAhead& operator=(const OpeningAhead&) = delete;

  // How many openings may wait at most.
  static constexpr std::size_t kCapacity = 16;
  std::size_t room() const { return kCapacity - (tail_ - head_); }

  // Queues an opening of `name` in the folder for the given turn (there must
  // be room). The folder must outlive it.
  void expect(const toolkit::Folder& folder, std::uint64_t turn, const std::string& name);
  // Drops the openings expected for earlier turns.
  void beginTurn(std::uint64_t turn);
  // If `name` was expected for the current turn and has been opened, hands
  // the open file over into `loader` (which keeps it open with its
  // signature) and returns true. An opening under way is waited for; one not
  // yet begun is dropped, as the caller opens the file itself.
  bool take(const std::string& name, TextLoader& loader);
  // Waits until every expected opening is done or passed over.
  void waitUntilOpened();
  // Drops every opening.
  void clear();

 private:
  struct Slot {
    std::uint64_t turn = 0;
    const toolkit::Folder* folder = nullptr;
    const std::string* name = nullptr;
    TextLoader loader;
    bool opened = false;
    bool dropped = false;
  };

  void openWhileAnyQueued();
  // Hands the openings queued over to the worker, unless it has them.
  void startOpening(std::unique_lock<std::mutex>& lock);
  Slot& slotAt(std::uint64_t index) { return slots_[index % kCapacity]; }
  void dropFinishedAtHead();

  // Openings queue in [head_, tail_); the worker has finished those before
  // next_, and works on next_ while busy_ is set; it is at work while
  // opening_ is set. Only the walk's thread changes head_ and tail_; every
  // change is made under the mutex.
  std::mutex mutex_;
  std::condition_variable finished_;
  std::vector<Slot> slots_ = std::vector<Slot>(kCapacity);
  std::uint64_t head_ = 0;
  std::uint64_t tail_ = 0;
  std::uint64_t next_ = 0;
  bool busy_ = false;
  bool opening_ = false;
  std::uint64_t turn_ = 0;
  WorkerPool worker_{1};  // last: it ends first, waiting for the worker
};

}  // namespace vesmor

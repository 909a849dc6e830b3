#include "vesmor/core/loading_ahead.h"

#include <limits>
#include <thread>
#include <utility>

#include "toolkit/core/platform.h"

namespace vesmor {
namespace {

// Larger files are left to the walk: their reading is the work itself, and
// every waiting load keeps its buffer.
constexpr std::uint64_t kLargestLoadedAhead = 1u << 20;

}  // namespace

LoadingAhead::~LoadingAhead() { clear(); }

void LoadingAhead::loadWhileAnyQueued() {
  std::unique_lock lock(mutex_);
  while (next_ < tail_) {
    Slot& slot = slotAt(next_);
    const bool wanted = !slot.dropped && slot.turn >= turn_;
    const toolkit::Folder* folder = slot.folder;
    const std::string* name = slot.name;
    busy_ = true;
    lock.unlock();
    const bool loaded = wanted && slot.loader.loadAhead(*folder, *name, kLargestLoadedAhead);
    lock.lock();
    slot.loaded = loaded;
    busy_ = false;
    ++next_;
    finished_.notify_all();
  }
  loading_ = false;
  finished_.notify_all();
}

void LoadingAhead::startLoading(std::unique_lock<std::mutex>& lock) {
  if (loading_ || next_ == tail_) return;
  loading_ = true;
  lock.unlock();
  worker_.post([this] { loadWhileAnyQueued(); });
  lock.lock();
}

void LoadingAhead::expect(const toolkit::Folder& folder, std::uint64_t turn,
                          const std::string& name) {
  // On Windows no file is kept open (see TextLoader).
  if constexpr (toolkit::platform::kWindows) return;
  // With one processor the handing over would only add to the walk's work.
  static const bool spareProcessor = std::thread::hardware_concurrency() > 1;
  if (!spareProcessor) return;
  std::unique_lock lock(mutex_);
  Slot& slot = slotAt(tail_);
  slot.turn = turn;
  slot.folder = &folder;
  slot.name = &name;
  slot.loaded = false;
  slot.dropped = false;
  ++tail_;
  // The worker is handed several loads at once: starting it costs both
  // threads about as much as a load.
  if (tail_ - next_ >= kCapacity / 2) startLoading(lock);
}

void LoadingAhead::beginTurn(std::uint64_t turn) {
  const std::lock_guard lock(mutex_);
  turn_ = turn;
  dropFinishedAtHead();
}

bool LoadingAhead::take(const std::string& name, TextLoader& loader) {
  std::unique_lock lock(mutex_);
  for (std::uint64_t index = head_; index < tail_; ++index) {
    Slot& slot = slotAt(index);
    if (slot.dropped || slot.turn != turn_ || slot.name != &name) continue;
    slot.dropped = true;
    if (index > next_ || (index == next_ && !busy_)) return false;  // not begun
    finished_.wait(lock, [&] { return next_ > index; });
    const bool loaded = std::exchange(slot.loaded, false);
    if (loaded) std::swap(slot.loader, loader);
    dropFinishedAtHead();
    return loaded;
  }
  return false;
}

void LoadingAhead::waitUntilLoaded() {
  std::unique_lock lock(mutex_);
  startLoading(lock);
  finished_.wait(lock, [&] { return next_ == tail_; });
}

void LoadingAhead::clear() {
  std::unique_lock lock(mutex_);
  // The worker passes over what it has not begun; what it works on now ends.
  turn_ = std::numeric_limits<std::uint64_t>::max();
  if (loading_) finished_.wait(lock, [&] { return !loading_; });
  next_ = tail_;
  dropFinishedAtHead();
  turn_ = 0;
}

void LoadingAhead::dropFinishedAtHead() {
  while (head_ < next_) {
    Slot& slot = slotAt(head_);
    if (!slot.dropped && slot.turn >= turn_) return;
    slot.loader.closeKeptFile();
    slot.loaded = false;
    ++head_;
  }
}

}  // namespace vesmor

#include "vesmor/core/opening_ahead.h"

#include <limits>
#include <thread>
#include <utility>

#include "toolkit/core/platform.h"

namespace vesmor {
namespace {

// Larger files are left to the walk, which reads them anyway: the opening
// is little beside the reading.
constexpr std::uint64_t kLargestOpenedAhead = 1u << 20;

}  // namespace

OpeningAhead::~OpeningAhead() { clear(); }

void OpeningAhead::openWhileAnyQueued() {
  std::unique_lock lock(mutex_);
  while (next_ < tail_) {
    Slot& slot = slotAt(next_);
    const bool wanted = !slot.dropped && slot.turn >= turn_;
    const toolkit::Folder* folder = slot.folder;
    const std::string* name = slot.name;
    busy_ = true;
    lock.unlock();
    const bool opened = wanted && slot.loader.openAndKeep(*folder, *name, kLargestOpenedAhead);
    lock.lock();
    slot.opened = opened;
    busy_ = false;
    ++next_;
    finished_.notify_all();
  }
  opening_ = false;
  finished_.notify_all();
}

void OpeningAhead::startOpening(std::unique_lock<std::mutex>& lock) {
  if (opening_ || next_ == tail_) return;
  opening_ = true;
  lock.unlock();
  worker_.post([this] { openWhileAnyQueued(); });
  lock.lock();
}

void OpeningAhead::expect(const toolkit::Folder& folder, std::uint64_t turn,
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
  slot.opened = false;
  slot.dropped = false;
  ++tail_;
  // The worker is handed several openings at once: starting it costs both
  // threads about as much as one.
  if (tail_ - next_ >= kCapacity / 2) startOpening(lock);
}

void OpeningAhead::beginTurn(std::uint64_t turn) {
  const std::lock_guard lock(mutex_);
  turn_ = turn;
  dropFinishedAtHead();
}

bool OpeningAhead::take(const std::string& name, TextLoader& loader) {
  std::unique_lock lock(mutex_);
  for (std::uint64_t index = head_; index < tail_; ++index) {
    Slot& slot = slotAt(index);
    if (slot.dropped || slot.turn != turn_ || slot.name != &name) continue;
    slot.dropped = true;
    if (index > next_ || (index == next_ && !busy_)) return false;  // not begun
    finished_.wait(lock, [&] { return next_ > index; });
    const bool opened = std::exchange(slot.opened, false);
    if (opened) std::swap(slot.loader, loader);
    dropFinishedAtHead();
    return opened;
  }
  return false;
}

void OpeningAhead::waitUntilOpened() {
  std::unique_lock lock(mutex_);
  startOpening(lock);
  finished_.wait(lock, [&] { return next_ == tail_; });
}

void OpeningAhead::clear() {
  std::unique_lock lock(mutex_);
  // The worker passes over what it has not begun; what it works on now ends.
  turn_ = std::numeric_limits<std::uint64_t>::max();
  if (opening_) finished_.wait(lock, [&] { return !opening_; });
  next_ = tail_;
  dropFinishedAtHead();
  turn_ = 0;
}

void OpeningAhead::dropFinishedAtHead() {
  while (head_ < next_) {
    Slot& slot = slotAt(head_);
    if (!slot.dropped && slot.turn >= turn_) return;
    slot.loader.closeKeptFile();
    slot.opened = false;
    ++head_;
  }
}

}  // namespace vesmor

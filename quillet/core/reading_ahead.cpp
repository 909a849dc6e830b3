/*
 * Passes files from a reader thread to the searching one through a single slot, read_, guarded by
 * mutex_. take() waits until asked_ is empty, collects the slot if readIndex_ matches, or else
 * reads the file itself, then asks for the next one. While asked_ is set the slot is the reader's
 * to fill.
 */
#include "quillet/core/reading_ahead.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "toolkit/core/platform.h"

namespace quillet {
namespace {

// How far the file clock may step between a write and the next read of it.
constexpr std::int64_t kClockSteps = 50'000'000;

}  // namespace

ReadingAhead::ReadingAhead(const toolkit::Folder& folder, const std::vector<std::string>& names)
    : folder_(folder), names_(names), spareProcessor_(std::thread::hardware_concurrency() > 1) {}

ReadingAhead::~ReadingAhead() {
  {
    // Set under the lock, so the reader cannot miss it between testing its condition and falling
    // asleep.
    const std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  if (reader_.joinable()) reader_.join();
}

void ReadingAhead::readWhenAsked() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || asked_; });
    if (stopping_) return;
    const std::size_t index = *asked_;
    // Moved out so that the slow read runs unlocked; asked_ stays set meanwhile, which keeps
    // take() waiting.
    Read read = std::move(read_);
    lock.unlock();
    read.failure = readText(folder_, names_[index], read.text);
    lock.lock();
    read_ = std::move(read);
    readIndex_ = index;
    asked_.reset();
    changed_.notify_all();
  }
}

void ReadingAhead::readAhead(std::size_t index, std::string room) {
  if (!reader_.joinable()) {
    try {
      reader_ = std::thread([this] { readWhenAsked(); });
    } catch (const std::system_error&) {
      return;  // no thread to be had: the file is read at its turn
    }
  }
  {
    const std::lock_guard lock(mutex_);
    read_.text.bytes = std::move(room);
    asked_ = index;
  }
  changed_.notify_all();
}

bool ReadingAhead::stillTheSame(const std::string& name, const ReadText& text) const {
  toolkit::FileStatus now;
  // Equal status is not enough: a file changed 30 ms before readFromNs is refused, one changed 60
  // ms before passes.
  return toolkit::platform::statusOfName(folder_, name, true, now) && now == text.status &&
         std::max(now.modifiedNs, now.changedNs) < text.readFromNs - kClockSteps;
}

toolkit::ReadFailure ReadingAhead::take(std::size_t index, ReadText& text) {
  const std::string& name = names_[index];
  std::optional<Read> ahead;
  if (reader_.joinable()) {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !asked_; });
    if (readIndex_ == index) ahead = std::move(read_);
    readIndex_.reset();
  }
  toolkit::ReadFailure failure;
  std::string room;
  if (ahead && !ahead->failure && stillTheSame(name, ahead->text)) {
    // The caller's old buffer comes back in the swap and becomes the room for the next read.
    std::swap(text, ahead->text);
    room = std::move(ahead->text.bytes);
  } else {
    if (ahead) room = std::move(ahead->text.bytes);
    failure = readText(folder_, name, text);
  }
  if (spareProcessor_ && !failure && text.bytes.size() >= kWorthReadingAhead &&
      index + 1 < names_.size()) {
    readAhead(index + 1, std::move(room));
  }
  return failure;
}

}  // namespace quillet

#pragma once

#include <chrono>

namespace vesmor {

// Decides where the next file set aside is freed: at once on the walk, or
// handed over to workers. Freeing can wait for the disk (a file system
// mounted with `discard` waits for the device on every unlink); once two
// frees in a row were slow, the next ones are handed over, so that several
// waits overlap and the walk waits for none. Handing over costs more than a
// quick free, though: now and then one is tried at once again, after 32
// handed over, then 64, 128…, so that a disk slow throughout pays for few
// tries, and two quick tries in a row bring every free back to the walk.
class FreePace {
 public:
  // A free that takes longer waited for the device, not for the processor.
  static constexpr std::chrono::microseconds kSlowFree{100};

  // Whether the next free is done at once; if so, freedAtOnce() follows it.
  bool freeAtOnce();
  // How long the free done at once took.
  void freedAtOnce(std::chrono::nanoseconds took);
  // Every free is done at once again, as at first.
  void reset() { *this = {}; }

 private:
  static constexpr int kFirstTryAfter = 32;

  bool handingOver_ = false;
  bool trying_ = false;  // the free at once is a try while handing over
  int slowInARow_ = 0;   // frees at once
  int quickInARow_ = 0;  // tries
  int handedOverSinceTry_ = 0;
  int nextTryAfter_ = kFirstTryAfter;
};

}  // namespace vesmor

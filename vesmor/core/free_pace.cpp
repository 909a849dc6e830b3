#include "vesmor/core/free_pace.h"

namespace vesmor {

bool FreePace::freeAtOnce() {
  if (!handingOver_) return true;
  trying_ = handedOverSinceTry_ >= nextTryAfter_;
  if (!trying_) ++handedOverSinceTry_;
  return trying_;
}

void FreePace::freedAtOnce(std::chrono::nanoseconds took) {
  const bool slow = took >= kSlowFree;
  if (trying_) {
    // Two quick tries in a row: the slow frees were a moment's wait.
    trying_ = false;
    handedOverSinceTry_ = 0;
    nextTryAfter_ *= 2;
    quickInARow_ = slow ? 0 : quickInARow_ + 1;
    handingOver_ = quickInARow_ < 2;
    slowInARow_ = 0;
  } else {
    // Two in a row: one alone may only have lost the processor for a while.
    slowInARow_ = slow ? slowInARow_ + 1 : 0;
    handingOver_ = slowInARow_ >= 2;
    quickInARow_ = 0;
  }
}

}  // namespace vesmor

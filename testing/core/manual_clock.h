#pragma once

#include "toolkit/core/clock.h"

// A clock that stands still until a test moves it.
class ManualClock final : public toolkit::Clock {
 public:
  TimePoint now() const override { return now_; }
  void advance(std::chrono::steady_clock::duration by) { now_ += by; }

 private:
  TimePoint now_{std::chrono::hours(1)};
};

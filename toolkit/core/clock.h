#pragma once

#include <chrono>

namespace toolkit {

// Where time comes from for what paces itself by it, so that tests can set
// the time instead of waiting for it.
class Clock {
 public:
  using TimePoint = std::chrono::steady_clock::time_point;

  virtual ~Clock() = default;
  virtual TimePoint now() const = 0;

  // The system's steady clock.
  static const Clock& steady();
};

}  // namespace toolkit

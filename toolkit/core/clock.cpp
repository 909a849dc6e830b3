/*
 * Hands out one shared, stateless clock, which is built on the first call to steady().
 */
#include "toolkit/core/clock.h"

namespace toolkit {
namespace {

class SteadyClock final : public Clock {
 public:
  TimePoint now() const override { return std::chrono::steady_clock::now(); }
};

}  // namespace

const Clock& Clock::steady() {
  static const SteadyClock clock;
  return clock;
}

}  // namespace toolkit

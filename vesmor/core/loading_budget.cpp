/*
 * Keeps one count of the bytes held by long texts and blocks a taker until its bytes fit. A Share
 * carries its part of the count and returns it through release, which wakes the waiting threads.
 */
#include "vesmor/core/loading_budget.h"

#include <utility>

namespace vesmor {
namespace {

// As much as the longest text a view may hold: such a file alone, or a
// few long ones at once.
constexpr std::uint64_t kBytesOfThisProcess = std::uint64_t{1} << 30;

}  // namespace

LoadingBudget::Share::Share(Share&& other) noexcept
    : budget_(std::exchange(other.budget_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}

LoadingBudget::Share& LoadingBudget::Share::operator=(Share&& other) noexcept {
  if (this != &other) {
    // The old bytes go back before being overwritten, or held_ would never fall by them.
    giveBack();
    budget_ = std::exchange(other.budget_, nullptr);
    bytes_ = std::exchange(other.bytes_, 0);
  }
  return *this;
}

void LoadingBudget::Share::giveBack() {
  if (budget_ != nullptr) std::exchange(budget_, nullptr)->release(std::exchange(bytes_, 0));
}

LoadingBudget::Share LoadingBudget::take(std::uint64_t bytes) {
  if (bytes < kCountedFrom) return {};
  std::unique_lock lock(mutex_);
  // With 700 MiB of 1 GiB held, 400 MiB more must wait; at zero held, even 2 GiB passes.
  freed_.wait(lock, [&] { return held_ == 0 || held_ + bytes <= limit_; });
  held_ += bytes;
  return {this, bytes};
}

std::uint64_t LoadingBudget::held() const {
  const std::lock_guard lock(mutex_);
  return held_;
}

void LoadingBudget::release(std::uint64_t bytes) {
  {
    const std::lock_guard lock(mutex_);
    held_ -= bytes;
  }
  freed_.notify_all();
}

LoadingBudget& LoadingBudget::ofThisProcess() {
  static LoadingBudget budget(kBytesOfThisProcess);
  return budget;
}

}  // namespace vesmor

#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vesmor {

// Bounds the bytes of long texts held in memory at once by all the threads of
// a click. Unbounded, every core reading a long file at the same moment needs
// that file's size (a deletion twice, for the copy and the file kept): more
// than many machines have, for a folder of a few long logs. Shorter texts
// are not counted: each thread holds at most two of them, and their rooms are
// kept from file to file, as fresh memory for each would cost more than its
// reading.
class LoadingBudget {
 public:
  // Texts shorter than this are loaded without a share.
  static constexpr std::uint64_t kCountedFrom = std::uint64_t{16} << 20;

  explicit LoadingBudget(std::uint64_t bytes) : limit_(bytes) {}
  LoadingBudget(const LoadingBudget&) = delete;
  LoadingBudget& operator=(const LoadingBudget&) = delete;

  // The bytes taken, given back when it ends.
  class Share {
   public:
    Share() = default;
    Share(Share&& other) noexcept;
    Share& operator=(Share&& other) noexcept;
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;
    ~Share() { giveBack(); }
    void giveBack();
    std::uint64_t bytes() const { return bytes_; }

   private:
    friend class LoadingBudget;
    Share(LoadingBudget* budget, std::uint64_t bytes) : budget_(budget), bytes_(bytes) {}
    LoadingBudget* budget_ = nullptr;
    std::uint64_t bytes_ = 0;
  };

  // Waits until `bytes` fit beside what the others hold; a text larger than
  // the whole budget waits until nothing else is held, and is loaded alone.
  // Below kCountedFrom nothing is taken and nobody waits. A thread must give
  // its share back before it takes another: one that waits while holding
  // could wait for ever.
  Share take(std::uint64_t bytes);

  std::uint64_t held() const;

  // The one budget of the process's clicks.
  static LoadingBudget& ofThisProcess();

 private:
  void release(std::uint64_t bytes);

  const std::uint64_t limit_;
  mutable std::mutex mutex_;
  std::condition_variable freed_;
  std::uint64_t held_ = 0;
};

}  // namespace vesmor

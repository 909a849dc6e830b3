#pragma once

#include <cstddef>
#include <vector>

namespace vesmor {

// The entries of a list that only ever loses entries: which of the original
// entries (by their original index) survive, and at which position each
// survivor now stands. Every query takes logarithmic time, so a list of
// thousands of entries can lose entries and be walked by position cheaply.
class SurvivingEntries {
 public:
  explicit SurvivingEntries(std::size_t count = 0);

  std::size_t size() const { return size_; }
  bool contains(std::size_t index) const { return alive_[index]; }
  void erase(std::size_t index);

  // The position of a survivor: how many survivors stand before it.
  std::size_t positionOf(std::size_t index) const;
  // The original index of the survivor at a position (less than size()).
  std::size_t indexAt(std::size_t position) const;

 private:
  std::vector<bool> alive_;
  std::vector<std::size_t> tree_;  // Fenwick tree of alive_, 1-based
  std::size_t size_ = 0;
  std::size_t topBit_ = 0;
};

}  // namespace vesmor

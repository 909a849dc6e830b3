#include "vesmor/core/surviving_entries.h"

#include <bit>

namespace vesmor {

SurvivingEntries::SurvivingEntries(std::size_t count)
    : alive_(count, true), tree_(count + 1, 0), size_(count), topBit_(std::bit_floor(count)) {
  for (std::size_t node = 1; node <= count; ++node) {
    tree_[node] += 1;
    const std::size_t parent = node + (node & (~node + 1));
    if (parent <= count) tree_[parent] += tree_[node];
  }
}

void SurvivingEntries::erase(std::size_t index) {
  if (!alive_[index]) return;
  alive_[index] = false;
  --size_;
  for (std::size_t node = index + 1; node < tree_.size(); node += node & (~node + 1)) {
    --tree_[node];
  }
}

std::size_t SurvivingEntries::positionOf(std::size_t index) const {
  std::size_t before = 0;
  for (std::size_t node = index; node > 0; node -= node & (~node + 1)) before += tree_[node];
  return before;
}

std::size_t SurvivingEntries::indexAt(std::size_t position) const {
  // Descend the tree to the last node whose prefix holds `position` survivors.
  std::size_t node = 0;
  std::size_t remaining = position;
  for (std::size_t step = topBit_; step != 0; step >>= 1) {
    const std::size_t next = node + step;
    if (next < tree_.size() && tree_[next] <= remaining) {
      node = next;
      remaining -= tree_[next];
    }
  }
  return node;  // the 1-based node after it is the survivor, i.e. index `node`
}

}  // namespace vesmor

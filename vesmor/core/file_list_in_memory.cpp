/*
 * Keeps every name at its original index and lets list_ track which indexes survive, so a position
 * in the shrinking list is translated to an index before a name is read.
 */
#include "vesmor/core/file_list_in_memory.h"

namespace vesmor {

FileListInMemory::FileListInMemory(toolkit::FileList list)
    : folder_(std::move(list.folder)), names_(std::move(list.names)), list_(names_.size()) {
  for (std::size_t entry = 0; entry < names_.size(); ++entry) {
    entriesByName_[names_[entry]].push_back(entry);
  }
}

std::string FileListInMemory::fileName(int position) const {
  return names_[list_.indexAt(static_cast<std::size_t>(position))];
}

void FileListInMemory::fileDeleted(const std::string& name) {
  deleted_.push_back(name);
  if (const auto it = entriesByName_.find(name); it != entriesByName_.end()) {
    // A name listed twice, say at entries 1 and 4, loses both at once.
    for (const std::size_t entry : it->second) list_.erase(entry);
  }
}

std::vector<std::string> FileListInMemory::remainingNames() const {
  std::vector<std::string> remaining;
  for (std::size_t entry = 0; entry < names_.size(); ++entry) {
    if (list_.contains(entry)) remaining.push_back(names_[entry]);
  }
  return remaining;
}

}  // namespace vesmor

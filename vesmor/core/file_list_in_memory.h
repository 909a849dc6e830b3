#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "toolkit/core/folder_listing.h"
#include "vesmor/core/pass_operations.h"
#include "vesmor/core/surviving_entries.h"

namespace vesmor {

// The passes' operations without a window: the file list as read, held in
// memory, dropping the names the passes delete; the caption, the views and
// the progress show nowhere (the progress's maximum is the list's count).
class FileListInMemory : public PassOperations {
 public:
  explicit FileListInMemory(toolkit::FileList list);

  // The folder the list was read from, for the passes.
  const toolkit::Folder& folder() const { return folder_; }

  int fileCount() const override { return static_cast<int>(list_.size()); }
  std::string fileName(int position) const override;
  void fileDeleted(const std::string& name) override;
  void setReferenceCaption(const std::string& /*caption*/) override {}
  void showReferenceFile(const std::string& /*name*/,
                         const std::string& /*holdingItsText*/) override {}
  void clearReferenceView() override {}
  void clearComparedView() override {}
  void setProgress(int /*progress*/) override {}
  int progressMax() const override { return fileCount(); }

  // The names the list holds now, in its order, and those it dropped, in the
  // order they were deleted.
  std::vector<std::string> remainingNames() const;
  const std::vector<std::string>& deletedNames() const { return deleted_; }

 private:
  toolkit::Folder folder_;
  std::vector<std::string> names_;
  SurvivingEntries list_;
  std::unordered_map<std::string, std::vector<std::size_t>> entriesByName_;
  std::vector<std::string> deleted_;
};

}  // namespace vesmor

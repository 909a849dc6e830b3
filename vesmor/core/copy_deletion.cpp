/*
 * Settles at compile time which of two ways of deleting a copy is used, and asks the same way
 * whether a file is in use, so that the answer fits the deletion that may follow. Two helpers tell
 * files apart by device and inode, and take a link for itself, not for its target.
 */
#include "vesmor/core/copy_deletion.h"

#include "toolkit/core/system/which_system.h"
#include "vesmor/core/held_handle_deletion.h"
#include "vesmor/core/rename_aside_deletion.h"

namespace vesmor {

std::unique_ptr<CopyDeletion> systemCopyDeletion(DeletionJournal& journal, FolderCalls& calls,
                                                 DeletionsShared& shared) {
  if constexpr (toolkit::platform::kWindows) {
    return std::make_unique<HeldHandleDeletion>(journal, calls, shared);
  } else {
    return std::make_unique<RenameAsideDeletion>(journal, calls, shared);
  }
}

void askWhetherInUse(const toolkit::Folder& folder, ListedFile& file) {
  if constexpr (toolkit::platform::kWindows) {
    HeldHandleDeletion::askWhetherInUse(folder, file);
  } else {
    RenameAsideDeletion::askWhetherInUse(folder, file);
  }
}

// For a link just the device and inode are filled in, which is all that
// DeletionJournal::identityText() reads.
toolkit::FileStatus setAsideFile(const FileSignature& read) {
  if (!read.nameIsLink()) return read.file;
  toolkit::FileStatus link;
  link.device = read.linkDevice;
  link.inode = read.linkInode;
  return link;
}

// The link's own numbers must match too, or another link to the same file would pass for the one
// seen before.
bool sameIdentity(const FileSignature& now, const FileSignature& before) {
  return now.sameFileAs(before) && now.linkDevice == before.linkDevice &&
         now.linkInode == before.linkInode;
}

}  // namespace vesmor

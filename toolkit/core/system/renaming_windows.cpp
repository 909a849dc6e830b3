/*
 * Renames and deletes files by full path, built from the folder and the name. Both rename
 * functions come down to one MoveFileExW call that refuses a taken name.
 */
#include <windows.h>

#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_names.h"

namespace toolkit::platform {

SystemError renameNoReplace(const Folder& folder, const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail.
  return SystemError::lastUnless(MoveFileExW(systemPath(wideIn(folder, from)).c_str(),
                                             systemPath(wideIn(folder, to)).c_str(), 0));
}

SystemError renameToFreshName(const Folder& folder, const std::string& from,
                              const std::string& to) {
  // The move needs no hard links, so a fresh name takes no other way than any name.
  return renameNoReplace(folder, from, to);
}

SystemError removeFile(const Folder& folder, const std::string& name) {
  // DeleteFileW refuses a read-only file, and that error reaches the caller.
  return SystemError::lastUnless(DeleteFileW(systemPath(wideIn(folder, name)).c_str()));
}

RenameRefusal renameRefusal(const Folder& /*folder*/) { return {}; }

SystemError RenameRefusal::of(const FileStatus& /*file*/) const { return {}; }

}  // namespace toolkit::platform

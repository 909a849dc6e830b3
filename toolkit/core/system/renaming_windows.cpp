#include <windows.h>

#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_error_numbers.h"
#include "toolkit/core/system/windows_names.h"

namespace toolkit::platform {

int renameNoReplace(const Folder& folder, const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail.
  return MoveFileExW(systemPath(wideIn(folder, from)).c_str(),
                     systemPath(wideIn(folder, to)).c_str(), 0)
             ? 0
             : lastError();
}

int renameToFreshName(const Folder& folder, const std::string& from, const std::string& to) {
  return renameNoReplace(folder, from, to);
}

int removeFile(const Folder& folder, const std::string& name) {
  return DeleteFileW(systemPath(wideIn(folder, name)).c_str()) ? 0 : lastError();
}

RenameRefusal renameRefusal(const Folder& /*folder*/) { return {}; }

int RenameRefusal::of(const FileStatus& /*file*/) const { return 0; }

}  // namespace toolkit::platform

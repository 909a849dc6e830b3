#include "vesmor/core/folder_calls.h"

#include "toolkit/core/platform.h"

namespace vesmor {

int FolderCalls::renameNoReplace(const std::string& from, const std::string& to) {
  return toolkit::platform::renameNoReplace(from, to);
}

int FolderCalls::remove(const std::string& name) { return toolkit::platform::removeFile(name); }

FolderCalls& systemFolderCalls() {
  static FolderCalls calls;
  return calls;
}

}  // namespace vesmor

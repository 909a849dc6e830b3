#include "vesmor/core/folder_calls.h"

#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/writers.h"

namespace vesmor {

int FolderCalls::renameNoReplace(const toolkit::Folder& folder, const std::string& from,
                                 const std::string& to) {
  return toolkit::platform::renameNoReplace(folder, from, to);
}

int FolderCalls::renameToFreshName(const toolkit::Folder& folder, const std::string& from,
                                   const std::string& to) {
  return toolkit::platform::renameToFreshName(folder, from, to);
}

int FolderCalls::remove(const toolkit::Folder& folder, const std::string& name) {
  return toolkit::platform::removeFile(folder, name);
}

int FolderCalls::keepWritersOut(int descriptor) {
  return toolkit::platform::keepWritersOut(descriptor);
}

int FolderCalls::openForDeletion(const toolkit::Folder& folder, const std::string& name,
                                 int& descriptor) {
  return toolkit::platform::openForDeletion(folder, name, descriptor);
}

int FolderCalls::deleteWhenClosed(int descriptor) {
  return toolkit::platform::deleteWhenClosed(descriptor);
}

FolderCalls& systemFolderCalls() {
  static FolderCalls calls;
  return calls;
}

}  // namespace vesmor

/*
 * Hands each call straight to a toolkit platform function and returns its error untouched, so no
 * retry or check is added on the way. The calls are virtual: code that takes a FolderCalls&
 * reaches the system through these defaults, or whatever a derived class puts in their place.
 */
#include "vesmor/core/folder_calls.h"

#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/writers.h"

namespace vesmor {

toolkit::SystemError FolderCalls::renameNoReplace(const toolkit::Folder& folder,
                                                  const std::string& from, const std::string& to) {
  return toolkit::platform::renameNoReplace(folder, from, to);
}

toolkit::SystemError FolderCalls::renameToFreshName(const toolkit::Folder& folder,
                                                    const std::string& from,
                                                    const std::string& to) {
  return toolkit::platform::renameToFreshName(folder, from, to);
}

toolkit::SystemError FolderCalls::remove(const toolkit::Folder& folder, const std::string& name) {
  return toolkit::platform::removeFile(folder, name);
}

toolkit::SystemError FolderCalls::keepWritersOut(int descriptor) {
  return toolkit::platform::keepWritersOut(descriptor);
}

toolkit::SystemError FolderCalls::openForDeletion(const toolkit::Folder& folder,
                                                  const std::string& name, int& descriptor) {
  return toolkit::platform::openForDeletion(folder, name, descriptor);
}

toolkit::SystemError FolderCalls::deleteWhenClosed(int descriptor) {
  return toolkit::platform::deleteWhenClosed(descriptor);
}

// One object serves every caller. It is built at the first call, which C++ makes safe across
// threads, and FolderCalls has no fields, so callers on several threads share no state through it.
FolderCalls& systemFolderCalls() {
  static FolderCalls calls;
  return calls;
}

}  // namespace vesmor

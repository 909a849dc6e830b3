/*
 * Carries out the naming steps of a save by handing each to its toolkit::platform counterpart and
 * returning that call's error unchanged. The class keeps no state, so one shared object serves
 * every caller.
 */
#include "quillet/core/save_calls.h"

#include "quillet/core/temporary_copies.h"
#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/replacing.h"

namespace quillet {

toolkit::SystemError SaveCalls::swapIn(const toolkit::Folder& folder,
                                       const std::string& replacement, const std::string& target,
                                       std::string& displaced) {
  // temporaryCopyName is passed uncalled: fresh names are made inside the platform call, not
  // beforehand.
  return toolkit::platform::swapIn(folder, replacement, target, temporaryCopyName, displaced);
}

toolkit::SystemError SaveCalls::swapBack(const toolkit::Folder& folder, const std::string& target,
                                         const std::string& displaced, std::string& replaced) {
  return toolkit::platform::swapBack(folder, target, displaced, temporaryCopyName, replaced);
}

toolkit::SystemError SaveCalls::renameNoReplace(const toolkit::Folder& folder,
                                                const std::string& from, const std::string& to) {
  return toolkit::platform::renameNoReplace(folder, from, to);
}

toolkit::SystemError SaveCalls::remove(const toolkit::Folder& folder, const std::string& name) {
  return toolkit::platform::removeFile(folder, name);
}

SaveCalls& systemSaveCalls() {
  // Built on the first call, which C++ makes safe between threads, and kept until the program
  // ends; callers get a reference and must not delete it.
  static SaveCalls calls;
  return calls;
}

}  // namespace quillet

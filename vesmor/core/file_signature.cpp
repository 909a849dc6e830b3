/*
 * Looks a name up first as itself and, if it is a link, again through it, so a replaced link and a
 * changed target both show.
 */
#include "vesmor/core/file_signature.h"
#include "toolkit/core/system/files.h"

namespace vesmor {

bool currentSignature(const toolkit::Folder& folder, const std::string& name,
                      FileSignature& signature) {
  signature = {};
  if (!toolkit::platform::statusOfName(folder, name, false, signature.file)) return false;
  if (!toolkit::platform::isLinkStatus(signature.file)) return true;
  // Saved before the second look-up overwrites signature.file with the target's status.
  signature.linkDevice = signature.file.device;
  signature.linkInode = signature.file.inode;
  return toolkit::platform::statusOfName(folder, name, true, signature.file);
}

bool isReadOnly(const toolkit::Folder& folder, const std::string& name,
                const FileSignature& signature) {
  return toolkit::platform::isReadOnly(folder, name, signature.file);
}

}  // namespace vesmor

#include "vesmor/core/file_signature.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vesmor {

bool currentSignature(const std::string& name, FileSignature& signature) {
  signature = {};
  if (!toolkit::statusOfName(name, false, signature.file)) return false;
  if (!toolkit::isLinkStatus(signature.file)) return true;
  signature.linkDevice = signature.file.device;
  signature.linkInode = signature.file.inode;
  return toolkit::statusOfName(name, true, signature.file);
}

#ifdef _WIN32
bool isReadOnly(const std::string& /*name*/, const FileSignature& signature) {
  return (signature.file.mode & FILE_ATTRIBUTE_READONLY) != 0;
}
#else
bool isReadOnly(const std::string& name, const FileSignature& signature) {
  return (signature.file.mode & S_IWUSR) == 0 || ::access(name.c_str(), W_OK) != 0;
}
#endif

}  // namespace vesmor

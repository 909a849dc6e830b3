#include "vesmor/core/folder_calls.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vesmor {

#ifdef _WIN32
namespace {

int errorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EACCES;
  }
}

}  // namespace

int FolderCalls::renameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail.
  return MoveFileExA(from.c_str(), to.c_str(), 0) ? 0 : errorNumberOf(GetLastError());
}

int FolderCalls::remove(const std::string& name) {
  return DeleteFileA(name.c_str()) ? 0 : errorNumberOf(GetLastError());
}
#else
int FolderCalls::renameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system that cannot rename without replacing (some network ones):
  // look first. Another program could take the name between the look and the
  // rename; where the name is a fresh private one, nobody else uses it.
  struct stat info {};
  if (::lstat(to.c_str(), &info) == 0) return EEXIST;
  if (errno != ENOENT) return errno;
  return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

int FolderCalls::remove(const std::string& name) { return ::unlink(name.c_str()) == 0 ? 0 : errno; }
#endif

FolderCalls& systemFolderCalls() {
  static FolderCalls calls;
  return calls;
}

}  // namespace vesmor

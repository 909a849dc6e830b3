/*
 * Translates Win32 codes to errno values through two separate tables, with lastError() feeding the
 * thread's last error to the first. They differ in what they list and in their fallback:
 * ERROR_DIRECTORY is ENOTDIR from errorNumberOf() but EIO from saveErrorOf().
 */
#include "toolkit/core/system/windows_error_numbers.h"

#include <cerrno>

#include "toolkit/core/error.h"

namespace toolkit::platform {

int errorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_NOT_READY:  // a drive without a medium: its text names the code
      // Keeps the Windows code as an offset from the base, so subtracting kSystemErrorBase gives
      // 21 again.
      return kSystemErrorBase + ERROR_NOT_READY;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOSYS;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    // ERROR_ACCESS_DENIED has no case of its own and gets its EACCES here.
    default:
      return EACCES;
  }
}

int lastError() { return errorNumberOf(GetLastError()); }

int saveErrorOf(DWORD error) {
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
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    // Needs its own case, unlike above, because the fallback here is EIO.
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

}  // namespace toolkit::platform

/*
 * Translates between Win32 error codes and kinds, and fetches the system's text for a code.
 * Several codes may share a kind, but of() gives one code for each, so a code turned into its kind
 * and back may change: ERROR_PATH_NOT_FOUND (3) returns as ERROR_FILE_NOT_FOUND (2). last() and
 * lastOr() read the thread's last error, which the next system call may overwrite, so they belong
 * directly after the failed call.
 */
#include <windows.h>

#include "toolkit/core/system/system_error.h"
#include "toolkit/core/system/windows_names.h"

namespace toolkit {
namespace {

// Not in mingw-w64's headers: "An operation is not supported on a
// directory."
constexpr DWORD kDirectoryNotSupported = 336;

// SystemError stores an int while Windows codes are unsigned. A code such as 0x80070005 becomes
// negative here; kind() and systemText() cast it back to DWORD and so see the same bits again.
constexpr SystemError codeOf(DWORD code) { return SystemError::ofCode(static_cast<int>(code)); }

}  // namespace

SystemError SystemError::of(Kind kind) {
  switch (kind) {
    case Kind::kNone:
      return {};
    case Kind::kNotFound:
      return codeOf(ERROR_FILE_NOT_FOUND);
    case Kind::kExists:
      return codeOf(ERROR_FILE_EXISTS);
    case Kind::kInUse:
      return codeOf(ERROR_SHARING_VIOLATION);
    case Kind::kNameTooLong:
      return codeOf(ERROR_FILENAME_EXCED_RANGE);
    case Kind::kNotAFolder:
      return codeOf(ERROR_DIRECTORY);
    case Kind::kIsAFolder:
      return codeOf(kDirectoryNotSupported);
    case Kind::kLink:
      return codeOf(ERROR_CANT_RESOLVE_FILENAME);
    case Kind::kNotSupported:
      return codeOf(ERROR_NOT_SUPPORTED);
    case Kind::kNotImplemented:
      return codeOf(ERROR_INVALID_FUNCTION);
    case Kind::kInvalid:
      return codeOf(ERROR_INVALID_PARAMETER);
    case Kind::kNotPermitted:
      return codeOf(ERROR_PRIVILEGE_NOT_HELD);
    case Kind::kAccessDenied:
      return codeOf(ERROR_ACCESS_DENIED);
    case Kind::kReadOnlyVolume:
      return codeOf(ERROR_WRITE_PROTECT);
    case Kind::kTooManyOpenFiles:
      return codeOf(ERROR_TOO_MANY_OPEN_FILES);
    case Kind::kDiskFull:
      return codeOf(ERROR_DISK_FULL);
    // Both take ERROR_IO_DEVICE, which kind() reads as kIo, so kOther does not survive the way
    // there and back.
    case Kind::kIo:
    case Kind::kOther:
      break;
  }
  return codeOf(ERROR_IO_DEVICE);
}

SystemError SystemError::last() { return codeOf(GetLastError()); }

SystemError SystemError::lastOr(Kind kind) {
  // Read once, so that the code tested is the code returned. Many calls leave the last error alone
  // when they succeed, so an older code may still stand here and win over the given kind.
  const DWORD code = GetLastError();
  return code != ERROR_SUCCESS ? codeOf(code) : of(kind);
}

SystemError::Kind SystemError::kind() const {
  switch (static_cast<DWORD>(code_)) {
    case ERROR_SUCCESS:
      return Kind::kNone;
    // A name that cannot be had is not there, whatever was wrong with it.
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
      return Kind::kNotFound;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return Kind::kExists;
    // The first comes from an open whose sharing conflicts with another's, the second from
    // touching a range of the file that another has locked.
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return Kind::kInUse;
    case ERROR_FILENAME_EXCED_RANGE:
      return Kind::kNameTooLong;
    case ERROR_DIRECTORY:
      return Kind::kNotAFolder;
    case kDirectoryNotSupported:
      return Kind::kIsAFolder;
    case ERROR_CANT_RESOLVE_FILENAME:
      return Kind::kLink;
    case ERROR_NOT_SUPPORTED:
      return Kind::kNotSupported;
    case ERROR_INVALID_FUNCTION:
      return Kind::kNotImplemented;
    case ERROR_INVALID_PARAMETER:
      return Kind::kInvalid;
    case ERROR_PRIVILEGE_NOT_HELD:
      return Kind::kNotPermitted;
    case ERROR_ACCESS_DENIED:
      return Kind::kAccessDenied;
    case ERROR_WRITE_PROTECT:
      return Kind::kReadOnlyVolume;
    case ERROR_TOO_MANY_OPEN_FILES:
      return Kind::kTooManyOpenFiles;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return Kind::kDiskFull;
    case ERROR_IO_DEVICE:
      return Kind::kIo;
    // ERROR_NOT_READY (21), for one, ends here; code() still tells it apart from the others.
    default:
      return Kind::kOther;
  }
}

// In the user's own language, as every other program's message shows it.
std::string SystemError::systemText() const {
  // Stays null when no message is found, which LocalFree() accepts.
  wchar_t* text = nullptr;
  // With ALLOCATE_BUFFER the system allocates the text and stores its address in the pointer,
  // hence the cast of a pointer's address to wchar_t*. IGNORE_INSERTS leaves placeholders such as
  // %1 as they are; without it the system would look for arguments, and none are passed.
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
      nullptr, static_cast<DWORD>(code_), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
      reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // Has to come before LocalFree(), as it reads the system's buffer. The length leaves out the
  // terminating null, but a line break that ends the message is kept.
  std::string utf8 = length > 0 ? platform::utf8Of(text, length) : std::string();
  LocalFree(text);
  return utf8;
}

}  // namespace toolkit

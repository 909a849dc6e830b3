#pragma once

#include <iosfwd>
#include <string>

namespace toolkit {

// What a call of the system's failed with, in the system's own code: an errno
// value on POSIX systems, a Win32 error code on Windows. The code stays as
// the system gave it, for its text (see systemErrorDescription); what callers
// ask of it is its kind, the same question on every system. A default one is
// no error.
class [[nodiscard]] SystemError {
 public:
  enum class Kind {
    kNone,              // no error
    kNotFound,          // ENOENT; ERROR_FILE_NOT_FOUND, ERROR_PATH_NOT_FOUND, ...
    kExists,            // EEXIST; ERROR_FILE_EXISTS, ERROR_ALREADY_EXISTS
    kInUse,             // EBUSY, EAGAIN (EWOULDBLOCK); ERROR_SHARING_VIOLATION, ...
    kNameTooLong,       // ENAMETOOLONG; ERROR_FILENAME_EXCED_RANGE
    kNotAFolder,        // ENOTDIR; ERROR_DIRECTORY
    kIsAFolder,         // EISDIR; ERROR_DIRECTORY_NOT_SUPPORTED
    kLink,              // ELOOP; ERROR_CANT_RESOLVE_FILENAME
    kNotSupported,      // EOPNOTSUPP; ERROR_NOT_SUPPORTED
    kNotImplemented,    // ENOSYS; ERROR_INVALID_FUNCTION
    kInvalid,           // EINVAL; ERROR_INVALID_PARAMETER
    kNotPermitted,      // EPERM; ERROR_PRIVILEGE_NOT_HELD
    kAccessDenied,      // EACCES; ERROR_ACCESS_DENIED
    kReadOnlyVolume,    // EROFS; ERROR_WRITE_PROTECT
    kTooManyOpenFiles,  // EMFILE, ENFILE; ERROR_TOO_MANY_OPEN_FILES
    kDiskFull,          // ENOSPC; ERROR_DISK_FULL, ERROR_HANDLE_DISK_FULL
    kIo,                // EIO; ERROR_IO_DEVICE
    kOther,             // any other code
  };

  constexpr SystemError() = default;
  // The system's own code; 0 is no error.
  static constexpr SystemError ofCode(int code) { return SystemError(code); }
  // The error this system gives for the kind (the first code named above;
  // for kOther its I/O error), for a refusal of our own that reads as the
  // system's would.
  static SystemError of(Kind kind);
  // The error of this thread's last failed call (errno, GetLastError()).
  static SystemError last();
  // The same, or one of the kind when the call left none.
  static SystemError lastOr(Kind kind);
  // No error when the call succeeded, else the one it left.
  static SystemError lastUnless(bool succeeded) { return succeeded ? SystemError() : last(); }

  constexpr int code() const { return code_; }
  Kind kind() const;
  bool is(Kind kind) const { return this->kind() == kind; }
  // The system's own description of it, as the system words it (strerror,
  // FormatMessageW); empty where the system has none. See
  // systemErrorDescription() for the form the programs show.
  std::string systemText() const;
  // Whether it is an error at all.
  constexpr explicit operator bool() const { return code_ != 0; }

  constexpr bool operator==(const SystemError&) const = default;

 private:
  constexpr explicit SystemError(int code) : code_(code) {}
  int code_ = 0;
};

// How a failed test shows it: the kind's name and the code.
std::ostream& operator<<(std::ostream& out, SystemError::Kind kind);
std::ostream& operator<<(std::ostream& out, const SystemError& error);

}  // namespace toolkit

/*
 * Translates between errno values and kinds, in both directions. kind() folds several codes into
 * one kind, while of() picks a single code for each, so a kind turned into a code and back is the
 * same kind, except kOther, which comes back as kIo. last() and lastOr() read the calling thread's
 * errno, so they have to run before any other call that may change it.
 */
#include <cerrno>
#include <cstring>

#include "toolkit/core/system/system_error.h"

namespace toolkit {

SystemError SystemError::of(Kind kind) {
  switch (kind) {
    case Kind::kNone:
      return {};
    case Kind::kNotFound:
      return ofCode(ENOENT);
    case Kind::kExists:
      return ofCode(EEXIST);
    case Kind::kInUse:
      return ofCode(EBUSY);
    case Kind::kNameTooLong:
      return ofCode(ENAMETOOLONG);
    case Kind::kNotAFolder:
      return ofCode(ENOTDIR);
    case Kind::kIsAFolder:
      return ofCode(EISDIR);
    case Kind::kLink:
      return ofCode(ELOOP);
    case Kind::kNotSupported:
      return ofCode(EOPNOTSUPP);
    case Kind::kNotImplemented:
      return ofCode(ENOSYS);
    case Kind::kInvalid:
      return ofCode(EINVAL);
    case Kind::kNotPermitted:
      return ofCode(EPERM);
    case Kind::kAccessDenied:
      return ofCode(EACCES);
    case Kind::kReadOnlyVolume:
      return ofCode(EROFS);
    case Kind::kTooManyOpenFiles:
      return ofCode(EMFILE);
    case Kind::kDiskFull:
      return ofCode(ENOSPC);
    // Both end at EIO below, so of(kOther).is(kOther) is false.
    case Kind::kIo:
    case Kind::kOther:
      break;
  }
  return ofCode(EIO);
}

SystemError SystemError::last() { return ofCode(errno); }

// A successful call need not reset errno, so the given kind is used only when errno is 0; a caller
// that counts on it has to clear errno before the call.
SystemError SystemError::lastOr(Kind kind) { return errno != 0 ? last() : of(kind); }

SystemError::Kind SystemError::kind() const {
  switch (code_) {
    case 0:
      return Kind::kNone;
    case ENOENT:
      return Kind::kNotFound;
    case EEXIST:
      return Kind::kExists;
    case EBUSY:
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    // Where both names have one value, as on Linux, a second label would be a duplicate case and
    // not compile; ENOTSUP below is guarded for the same reason.
    case EWOULDBLOCK:
#endif
      return Kind::kInUse;
    case ENAMETOOLONG:
      return Kind::kNameTooLong;
    case ENOTDIR:
      return Kind::kNotAFolder;
    case EISDIR:
      return Kind::kIsAFolder;
    case ELOOP:
      return Kind::kLink;
    case EOPNOTSUPP:
#if ENOTSUP != EOPNOTSUPP
    case ENOTSUP:
#endif
      return Kind::kNotSupported;
    case ENOSYS:
      return Kind::kNotImplemented;
    case EINVAL:
      return Kind::kInvalid;
    case EPERM:
      return Kind::kNotPermitted;
    case EACCES:
      return Kind::kAccessDenied;
    case EROFS:
      return Kind::kReadOnlyVolume;
    // EMFILE is the process's own limit and ENFILE the whole system's; of() gives only the first.
    case EMFILE:
    case ENFILE:
      return Kind::kTooManyOpenFiles;
    case ENOSPC:
      return Kind::kDiskFull;
    case EIO:
      return Kind::kIo;
    default:
      return Kind::kOther;
  }
}

// strerror() may reuse its buffer in a later call, so the text is copied into a string at once.
std::string SystemError::systemText() const { return std::strerror(code_); }

}  // namespace toolkit

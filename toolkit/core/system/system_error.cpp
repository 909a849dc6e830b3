/*
 * Prints an error for people to read: the operator for SystemError gets the kind from the code,
 * passes it to the operator for Kind, and adds the raw code in parentheses. The words are shared
 * by all systems but the number is the system's own, so a full disk reads "disk full (28)" on
 * Linux and "disk full (112)" on Windows.
 */
#include "toolkit/core/system/system_error.h"

#include <ostream>

namespace toolkit {

std::ostream& operator<<(std::ostream& out, SystemError::Kind kind) {
  using Kind = SystemError::Kind;
  switch (kind) {
    case Kind::kNone:
      return out << "none";
    case Kind::kNotFound:
      return out << "not found";
    case Kind::kExists:
      return out << "exists";
    case Kind::kInUse:
      return out << "in use";
    case Kind::kNameTooLong:
      return out << "name too long";
    case Kind::kNotAFolder:
      return out << "not a folder";
    case Kind::kIsAFolder:
      return out << "is a folder";
    case Kind::kLink:
      return out << "link";
    case Kind::kNotSupported:
      return out << "not supported";
    case Kind::kNotImplemented:
      return out << "not implemented";
    case Kind::kInvalid:
      return out << "invalid";
    case Kind::kNotPermitted:
      return out << "not permitted";
    case Kind::kAccessDenied:
      return out << "access denied";
    case Kind::kReadOnlyVolume:
      return out << "read-only volume";
    case Kind::kTooManyOpenFiles:
      return out << "too many open files";
    case Kind::kDiskFull:
      return out << "disk full";
    case Kind::kIo:
      return out << "I/O";
    case Kind::kOther:
      // Leaves the switch instead of returning, so that a value outside the enumerators also
      // prints as "other".
      break;
  }
  return out << "other";
}

// A default error prints as "none (0)".
std::ostream& operator<<(std::ostream& out, const SystemError& error) {
  return out << error.kind() << " (" << error.code() << ")";
}

}  // namespace toolkit

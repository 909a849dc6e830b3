#include "toolkit/core/error.h"

#include <cerrno>
#include <cstring>
#include <string_view>

namespace toolkit {

std::string ioErrorText(int errorNumber) {
  switch (errorNumber) {
    case ENOENT:
      return "File not found";
    case ENAMETOOLONG:
    case ENOTDIR:
      return "Invalid filename";
    case EMFILE:
    case ENFILE:
      return "Too many open files";
    case EACCES:
    case EPERM:
      return "File access denied";
    case ENOSPC:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(errorNumber >= kSystemErrorBase
                                               ? errorNumber - kSystemErrorBase
                                               : errorNumber);
  }
}

std::string systemErrorDescription(int errorNumber) {
  if (errorNumber >= kSystemErrorBase) return ioErrorText(errorNumber);
  std::string text = std::strerror(errorNumber);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

std::string ioErrorText(SystemError error) {
  using Kind = SystemError::Kind;
  switch (error.kind()) {
    case Kind::kNotFound:
      return "File not found";
    case Kind::kNameTooLong:
    case Kind::kNotAFolder:
      return "Invalid filename";
    case Kind::kTooManyOpenFiles:
      return "Too many open files";
    case Kind::kAccessDenied:
    case Kind::kNotPermitted:
      return "File access denied";
    case Kind::kDiskFull:
      return "Disk full";
    default:
      return "I/O error " + std::to_string(error.code());
  }
}

std::string systemErrorDescription(SystemError error) {
  std::string text = error.systemText();
  while (!text.empty() && std::string_view(" .\r\n").find(text.back()) != std::string_view::npos) {
    text.pop_back();
  }
  return text.empty() ? ioErrorText(error) : text;
}

}  // namespace toolkit

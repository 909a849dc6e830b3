/*
 * Words a system error in two ways: by its kind, or by the system's own text with the first as
 * fallback.
 */
#include "toolkit/core/error.h"

#include <string_view>

namespace toolkit {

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
  // Cuts only from the end, so "Denied.\r\n" becomes "Denied" while inner periods stay; a text of
  // nothing else ends empty and gets the short text.
  while (!text.empty() && std::string_view(" .\r\n").find(text.back()) != std::string_view::npos) {
    text.pop_back();
  }
  return text.empty() ? ioErrorText(error) : text;
}

}  // namespace toolkit

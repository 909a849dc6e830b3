/*
 * Turns error numbers into short texts, keeping errno values apart from system codes, which are
 * shifted up by kSystemErrorBase.
 */
#include "toolkit/core/error.h"

#include <cerrno>
#include <cstring>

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
      // The shift is taken off again: 1048576 + 21 reads "I/O error 21".
      return "I/O error " + std::to_string(errorNumber >= kSystemErrorBase
                                               ? errorNumber - kSystemErrorBase
                                               : errorNumber);
  }
}

std::string systemErrorDescription(int errorNumber) {
  // strerror() knows errno values only, so shifted codes must branch off before it.
  if (errorNumber >= kSystemErrorBase) return ioErrorText(errorNumber);
  std::string text = std::strerror(errorNumber);
  while (!text.empty() && (text.back() == ' ' || text.back() == '.')) text.pop_back();
  return text;
}

}  // namespace toolkit

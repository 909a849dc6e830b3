#pragma once

#include <string>

#include "toolkit/core/error.h"
#include "toolkit/core/system/which_system.h"

// The system's description of a file that is not there, as the error texts
// give it: strerror's on Linux; on Windows the system's own message for a
// missing file, in the user's language.
inline std::string fileNotFoundDescription() {
  if constexpr (toolkit::platform::kWindows) {
    return toolkit::systemErrorDescription(
        toolkit::SystemError::of(toolkit::SystemError::Kind::kNotFound));
  }
  return "No such file or directory";
}

#pragma once

#include <stdexcept>
#include <string>

#include "toolkit/core/system/system_error.h"

namespace toolkit {

// A failure whose text is meant for the user: handlers let it travel to the
// default error report, which shows what() as it stands.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The platform's short text for a failed file-system call: a few common
// kinds have fixed texts, every other error reads "I/O error <the system's
// code>".
std::string ioErrorText(SystemError error);

// The system's own description of the error (in the user's language on
// Windows), with trailing blanks, line breaks and periods cut off so that it
// can stand inside a longer sentence; the short text where the system has
// none.
std::string systemErrorDescription(SystemError error);

}  // namespace toolkit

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

// A system error that no errno value names (a drive without a medium on
// Windows, say) travels as this base plus the system's own code, so that
// its text can show that code.
inline constexpr int kSystemErrorBase = 1 << 20;

// The platform's short text for a failed file-system call: a few common codes
// have fixed texts, every other one reads "I/O error <code>".
std::string ioErrorText(int errorNumber);

// The system's description of an error number, with trailing blanks and
// periods cut off so that it can stand inside a longer sentence.
std::string systemErrorDescription(int errorNumber);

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

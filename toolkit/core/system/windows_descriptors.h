#pragma once

#include <windows.h>

#include "toolkit/core/system/system_error.h"

// The C runtime's descriptors carry Windows' handles, so that the platform's
// interface stays that of POSIX.
namespace toolkit::platform {

HANDLE handleOf(int descriptor);
// The handle, taken over by a descriptor of the C runtime's: no error, or
// kTooManyOpenFiles when it takes no more (the handle is closed then, and
// the descriptor -1).
SystemError adoptHandle(HANDLE handle, int flags, int& descriptor);

}  // namespace toolkit::platform

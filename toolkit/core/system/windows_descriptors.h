#pragma once

#include <windows.h>

// The C runtime's descriptors carry Windows' handles, so that the platform's
// interface stays that of POSIX.
namespace toolkit::platform {

HANDLE handleOf(int descriptor);
// A handle the C runtime's descriptor then owns; -1 (the handle closed) when
// it takes no more.
int descriptorOf(HANDLE handle, int flags);

}  // namespace toolkit::platform

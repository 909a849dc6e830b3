#pragma once

#include <windows.h>

// Windows' error codes as the errno values the platform's interface gives.
namespace toolkit::platform {

int errorNumberOf(DWORD error);
int lastError();
// The mapping of the save's steps (replacing_windows.cpp).
int saveErrorOf(DWORD error);

}  // namespace toolkit::platform

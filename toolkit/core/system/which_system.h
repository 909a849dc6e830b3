#pragma once

// What the programs ask of the system in its own terms is written once per
// system, behind the headers of this folder (each with a _posix.cpp and a
// _windows.cpp file). The rest of the code is the same everywhere; where a
// rule differs by system without a system call, it tests kWindows, so both
// branches are compiled everywhere.
namespace toolkit::platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

}  // namespace toolkit::platform

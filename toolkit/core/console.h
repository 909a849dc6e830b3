#pragma once

#include <ostream>

namespace toolkit {

// The program's standard output and error, written as UTF-8 text (names as
// their bytes), where the user who started the program reads them. On POSIX
// systems these are std::cout and std::cerr. On Windows, where the programs
// have no console of their own, the console they were started from (when
// there is one) gets the text as characters, so that every name reads
// right whatever its code page; output sent to a file or a pipe gets the
// UTF-8 bytes. console_posix.cpp and console_windows.cpp.
std::ostream& standardOutput();
std::ostream& standardError();

}  // namespace toolkit

/*
 * Hands out the C++ standard streams themselves, without any conversion.
 */
#include <iostream>

#include "toolkit/core/console.h"

namespace toolkit {

std::ostream& standardOutput() { return std::cout; }

std::ostream& standardError() { return std::cerr; }

}  // namespace toolkit

#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The application title derived from the executable's path: the file name
// without its folder and without everything from its first period on, with
// every character after the first in lower case.
std::string applicationTitle(std::string_view executablePath);

}  // namespace toolkit

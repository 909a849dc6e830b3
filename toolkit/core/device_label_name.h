#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The volume label that a link's name in /dev/disk/by-label stands for: the
// system writes each byte of a label that a name may not hold plainly (a
// blank, a slash) as "\x" and two hexadecimal digits.
std::string labelOfLinkName(std::string_view name);

}  // namespace toolkit

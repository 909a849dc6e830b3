#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// The patterns of a file mask such as "*.txt;*.log", in the order given;
// empty patterns are dropped.
std::vector<std::string> maskPatterns(std::string_view mask);

// Whether a file name matches one pattern with the wildcards '*' (any run of
// characters) and '?' (one character), letters compared without regard to
// case. As on the desktop platform the programs come from, a trailing ".*"
// also matches a name without an extension, so "*.*" matches every name.
bool matchesPattern(std::string_view name, std::string_view pattern);

}  // namespace toolkit

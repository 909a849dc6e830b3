#pragma once

#include <string>
#include <string_view>

namespace toolkit {

// The text the default error report shows for an error message: a period is
// appended unless the message is empty or already ends in a character at or
// below '.' in the character table.
std::string errorReportText(std::string_view message);

}  // namespace toolkit

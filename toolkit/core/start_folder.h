#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace toolkit {

// Makes the folder a command line names (name bytes, relative to the
// current folder or absolute) the program's current folder, so that the
// program starts as if started there; a file stands for the folder that
// holds it. Throws toolkit::Error with a one-line text when nothing has that
// name or the folder cannot be entered.
void enterStartFolder(const std::string& folder);

// The same for a command line that may name none; false after that text, on
// the error output after the program's name, when it fails.
bool enterStartFolderIfNamed(std::string_view program, const std::optional<std::string>& folder);

}  // namespace toolkit

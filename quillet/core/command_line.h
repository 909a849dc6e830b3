#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quillet {

// What Quillet's command line asks for (see usage()).
struct CommandLine {
  enum class Request { kWindow, kHelp, kMisuse };
  Request request = Request::kWindow;
  // The folder to start the window in (name bytes); none: where the program
  // was started.
  std::optional<std::string> folder;
  std::string misuse;  // what is wrong, for kMisuse
};

// The arguments after the program's name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// What --help prints, and a wrong command line after what is wrong.
std::string usage();

}  // namespace quillet

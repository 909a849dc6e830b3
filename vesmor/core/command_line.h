#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vesmor {

// What Vesmor's command line asks for (see usage()).
struct CommandLine {
  enum class Request { kWindow, kDryRun, kHelp, kMisuse };
  Request request = Request::kWindow;
  // The folder to start the window in or to dry-run (name bytes); none: the
  // window starts where the program was started.
  std::optional<std::string> folder;
  bool allFiles = false;  // --all: the dry run lists every file
  std::string misuse;     // what is wrong, for kMisuse
};

// The arguments after the program's name.
CommandLine readCommandLine(const std::vector<std::string>& arguments);

// What --help prints, and a wrong command line after what is wrong.
std::string usage();

}  // namespace vesmor

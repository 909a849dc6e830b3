/*
 * Sorts arguments into options and a folder in one pass that stops at the first misuse, and words
 * the report for it. When `misuse` is set, the other fields hold only what came before the wrong
 * argument.
 */
#include "toolkit/core/command_line.h"

#include <algorithm>

namespace toolkit {

CommandLineArguments splitCommandLine(const std::vector<std::string>& arguments,
                                      std::initializer_list<std::string_view> knownOptions) {
  CommandLineArguments split;
  for (const std::string& argument : arguments) {
    // A lone "-" is taken for an option too.
    if (argument.starts_with('-')) {
      if (std::find(knownOptions.begin(), knownOptions.end(), argument) == knownOptions.end()) {
        split.misuse = "unknown option \"" + argument + "\"";
        return split;
      }
      split.options.push_back(argument);
    } else if (split.folder) {
      split.misuse = "one folder only, not \"" + *split.folder + "\" and \"" + argument + "\"";
      return split;
    } else {
      // An empty argument also counts as the folder, so another one after it is a misuse.
      split.folder = argument;
    }
  }
  return split;
}

bool hasOption(const CommandLineArguments& arguments, std::string_view option) {
  return std::find(arguments.options.begin(), arguments.options.end(), option) !=
         arguments.options.end();
}

std::string misuseReport(std::string_view program, std::string_view misuse,
                         std::string_view usage) {
  return std::string(program) + ": " + std::string(misuse) + "\n\n" + std::string(usage);
}

}  // namespace toolkit

/*
 * Sorts the program's arguments into a window, help or misuse request, and builds the usage text
 * around the output folder's current path.
 */
#include "quillet/core/command_line.h"

#include "quillet/core/output_folder.h"
#include "toolkit/core/command_line.h"
#include "toolkit/core/system/paths.h"

namespace quillet {

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  const toolkit::CommandLineArguments split =
      toolkit::splitCommandLine(arguments, {"--help", "-h"});
  CommandLine command;
  command.folder = split.folder;
  command.misuse = split.misuse;
  // Misuse is tested before the options, so a line that is wrong and also asks for help ends as
  // kMisuse. With neither, request keeps its default, kWindow.
  if (!command.misuse.empty()) {
    command.request = CommandLine::Request::kMisuse;
  } else if (!split.options.empty()) {
    // Both spellings given to the split mean help, so which one was found is not looked at.
    command.request = CommandLine::Request::kHelp;
  }
  return command;
}

std::string usage() {
  return "Usage: Quillet [FOLDER]  opens the window in FOLDER (by default in the current folder;\n"
         "                         a file stands for its folder)\n"
         "       Quillet --help\n"
         "\n"
         "Quillet searches the listed files of the folder for an expression typed in its window.\n"
         "At each hit it offers to save an upper-cased copy of the file into its output folder,\n" +
         toolkit::platform::bytesOf(outputFolderPath()) +
         ", which it makes when it starts; a copy there of the same name is\n"
         "replaced. It never changes the files it searches. Exit status: 2 for a wrong command\n"
         "line.\n";
}

}  // namespace quillet

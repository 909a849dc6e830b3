/*
 * Turns the program's arguments into one request and composes the help text. The toolkit splits
 * the arguments, and readCommandLine() then applies the rules about which options go together. A
 * broken rule leaves its text in `misuse`, and that text alone makes the request kMisuse.
 */
#include "vesmor/core/command_line.h"

#include "toolkit/core/command_line.h"
#include "toolkit/core/system/paths.h"
#include "vesmor/core/deletion_journal.h"

namespace vesmor {

CommandLine readCommandLine(const std::vector<std::string>& arguments) {
  const toolkit::CommandLineArguments split =
      toolkit::splitCommandLine(arguments, {"--help", "-h", "--dry-run", "--all"});
  CommandLine command;
  command.folder = split.folder;
  command.allFiles = toolkit::hasOption(split, "--all");
  const bool dryRun = toolkit::hasOption(split, "--dry-run");
  // The order of the tests matters: a misuse found by the split wins over --help, and --help wins
  // over the rules on combinations. So "--help --all" shows the help, though --all without
  // --dry-run is otherwise a misuse.
  if (!split.misuse.empty()) {
    command.misuse = split.misuse;
  } else if (toolkit::hasOption(split, "--help") || toolkit::hasOption(split, "-h")) {
    command.request = CommandLine::Request::kHelp;
  } else if (dryRun && !split.folder) {
    command.misuse = "--dry-run needs a folder";
  } else if (command.allFiles && !dryRun) {
    command.misuse = "--all goes with --dry-run only";
  } else {
    command.request = dryRun ? CommandLine::Request::kDryRun : CommandLine::Request::kWindow;
  }
  // Whichever branch set the text, the request follows from it here; without this line a misuse
  // would keep the default request, kWindow.
  if (!command.misuse.empty()) command.request = CommandLine::Request::kMisuse;
  return command;
}

std::string usage() {
  // The journal at the end is a temporary, built just to ask for its file's path, so the help
  // names the place this user's deletions are recorded in.
  return "Usage: Vesmor [FOLDER]                  opens the window in FOLDER (by default in the\n"
         "                                        current folder; a file stands for its folder)\n"
         "       Vesmor --dry-run [--all] FOLDER  prints what a click would delete there\n"
         "       Vesmor --help\n"
         "\n"
         "--dry-run needs no window and deletes nothing: it lists the folder's \"*.txt\" files\n"
         "(every file with --all, as \"Wszystkie pliki ( *.* )\" lists them) and prints, in the\n"
         "order a click on \"Wykasuj pliki o tej samej zawartosci !!!!\" would delete them, each\n"
         "file that would go and the file whose text it holds, then how many would go and stay.\n"
         "What it prints is what the click does on the folder as it is now. Exit status: 0, or 1\n"
         "when the folder cannot be read or the click would stop with an error; 2 for a wrong\n"
         "command line.\n"
         "\n"
         "Every deletion is recorded in " +
         toolkit::platform::bytesOf(DeletionJournal(DeletionJournal::defaultFolder()).file()) +
         ".\n";
}

}  // namespace vesmor

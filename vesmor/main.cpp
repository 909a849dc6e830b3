// Vesmor: removes duplicate text files from a folder.

#include <cstdio>
#include <iostream>
#include <memory>
#include <string_view>

#include "toolkit/widgets/application.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/dry_run.h"
#include "vesmor/window/about_box.h"
#include "vesmor/window/main_form.h"

namespace {

// Goes to standard output both for --help and for a malformed --dry-run call. A journal object is
// built here just to ask for its file's path, so the text names the folder in use on this system.
void printUsage() {
  std::cout
      << "Usage: Vesmor                          opens the window in the current folder\n"
         "       Vesmor --dry-run [--all] FOLDER  prints what a click would delete there\n"
         "       Vesmor --help\n"
         "\n"
         "--dry-run needs no window and deletes nothing: it lists the folder's \"*.txt\" files\n"
         "(every file with --all, as \"Wszystkie pliki ( *.* )\" lists them) and prints, in the\n"
         "order a click on \"Wykasuj pliki o tej samej zawartosci !!!!\" would delete them, each\n"
         "file that would go and the file whose text it holds, then how many would go and stay.\n"
         "What it prints is what the click does on the folder as it is now. Exit status: 0, or 1\n"
         "when the folder cannot be read or the click would stop with an error.\n"
         "\n"
         "Every deletion is recorded in "
      << vesmor::DeletionJournal(vesmor::DeletionJournal::defaultFolder()).file().string() << ".\n";
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view option = argc > 1 ? argv[1] : "";
  if (option == "--help" || option == "-h") {
    printUsage();
    return 0;
  }
  if (option == "--dry-run") {
    const bool all = argc == 4 && std::string_view(argv[2]) == "--all";
    // The folder is the last argument in both accepted forms: argv[2] when argc is 3, argv[3] when
    // --all stands before it.
    if (argc != 3 && !all) {
      printUsage();
      // Status 2 keeps a malformed call apart from the 0 and 1 that the help text promises for a
      // dry run.
      return 2;
    }
    return vesmor::dryRun(argv[argc - 1], all ? "*.*" : "*.txt", std::cout, std::cerr);
  }
  // Qt needs its application object before any widget exists. Being declared first, it is also
  // destroyed last, after both windows.
  toolkit::Application application(argc, argv);
  const auto mainForm = std::make_unique<TForm1>();
  // Form1 and AboutBox only borrow what the unique_ptrs own. Both are set before run(), since
  // BitBtn1Click() reaches the dialog through AboutBox.
  Form1 = mainForm.get();
  const auto aboutBox = std::make_unique<TAboutBox>();
  AboutBox = aboutBox.get();
  return toolkit::Application::run(*Form1);
}

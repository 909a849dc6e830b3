// Vesmor: removes duplicate text files from a folder.

#include <memory>
#include <ostream>

#include "toolkit/core/command_line.h"
#include "toolkit/core/console.h"
#include "toolkit/core/start_folder.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/processes.h"
#include "toolkit/widgets/application.h"
#include "vesmor/core/command_line.h"
#include "vesmor/core/dry_run.h"
#include "vesmor/window/about_box.h"
#include "vesmor/window/main_form.h"

// Turns the arguments into one request and carries it out: help, misuse and a dry run end inside
// the switch with their exit code, before any application object exists, and the window request
// alone goes on to build the forms and run them.
int main(int argc, char** argv) {
  using Request = vesmor::CommandLine::Request;
  const vesmor::CommandLine command =
      vesmor::readCommandLine(toolkit::platform::programArguments(argc, argv));
  switch (command.request) {
    case Request::kHelp:
      toolkit::standardOutput() << vesmor::usage() << std::flush;
      return 0;
    case Request::kMisuse:
      toolkit::standardError() << toolkit::misuseReport("Vesmor", command.misuse, vesmor::usage())
                               << std::flush;
      return toolkit::kMisusedCommandLine;
    case Request::kDryRun:
      // A dry-run request must carry a folder, as it is dereferenced here.
      return vesmor::dryRun(toolkit::platform::pathOfBytes(*command.folder),
                            command.allFiles ? "*.*" : "*.txt", toolkit::standardOutput(),
                            toolkit::standardError());
    case Request::kWindow:
      break;
  }
  // The folder may be absent here, so it is passed on as it is.
  if (!toolkit::enterStartFolderIfNamed("Vesmor", command.folder)) {
    return toolkit::kMisusedCommandLine;
  }
  toolkit::Application application(argc, argv);
  // Declared after the application, both forms are destroyed before it; the globals only borrow
  // them.
  const auto mainForm = std::make_unique<TForm1>();
  Form1 = mainForm.get();
  const auto aboutBox = std::make_unique<TAboutBox>();
  AboutBox = aboutBox.get();
  return toolkit::Application::run(*Form1);
}

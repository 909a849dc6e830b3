// Quillet: searches text files for a typed expression.
#include <QApplication>
#include <ostream>

#include "quillet/core/command_line.h"
#include "quillet/window/about_box.h"
#include "quillet/window/main_form.h"
#include "toolkit/core/command_line.h"
#include "toolkit/core/console.h"
#include "toolkit/core/start_folder.h"
#include "toolkit/core/system/processes.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/program_icon.h"

int main(int argc, char** argv) {
  using Request = quillet::CommandLine::Request;
  const quillet::CommandLine command =
      quillet::readCommandLine(toolkit::platform::programArguments(argc, argv));
  if (command.request == Request::kHelp) {
    toolkit::standardOutput() << quillet::usage() << std::flush;
    return 0;
  }
  if (command.request == Request::kMisuse) {
    toolkit::standardError() << toolkit::misuseReport("Quillet", command.misuse, quillet::usage())
                             << std::flush;
    return toolkit::kMisusedCommandLine;
  }
  if (!toolkit::enterStartFolderIfNamed("Quillet", command.folder)) {
    return toolkit::kMisusedCommandLine;
  }
  toolkit::Application application(argc, argv);
  QApplication::setWindowIcon(toolkit::programIcon("quillet"));
  // Both windows live as long as the program; the main window is built
  // first, its creation work included, and the About dialog after it.
  TForm1 mainForm;
  Form1 = &mainForm;
  TAboutBox aboutBox;
  AboutBox = &aboutBox;
  return toolkit::Application::run(*Form1);
}

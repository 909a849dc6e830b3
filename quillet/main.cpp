// Quillet: searches text files for a typed expression.
#include <QApplication>

#include "quillet/window/about_box.h"
#include "quillet/window/main_form.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/program_icon.h"

int main(int argc, char** argv) {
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

// Vesmor: removes duplicate text files from a folder.

#include <memory>

#include "toolkit/widgets/application.h"
#include "vesmor/window/about_box.h"
#include "vesmor/window/main_form.h"

int main(int argc, char** argv) {
  toolkit::Application application(argc, argv);
  const auto mainForm = std::make_unique<TForm1>();
  Form1 = mainForm.get();
  const auto aboutBox = std::make_unique<TAboutBox>();
  AboutBox = aboutBox.get();
  return toolkit::Application::run(*Form1);
}

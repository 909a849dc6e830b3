// quillet_screenshots <folder>: renders Quillet's main window, after a
// search in a viewed sample file (in teksty in the temporary folder), and
// its About dialog into <folder>/quillet-main.png and
// <folder>/quillet-about.png. Draws off screen
// unless a platform is chosen; writes only into temporary folders otherwise.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "quillet/window/about_box.h"
#include "quillet/window/main_form.h"
#include "testing/core/fixed_sample_folder.h"
#include "testing/core/scripted_message_boxes.h"
#include "testing/widgets/render_to_png.h"
#include "toolkit/widgets/application.h"

namespace fs = std::filesystem;

namespace {

// The unnamed stream is flushed and closed at the end of the statement, so the file is complete on
// return. Binary mode keeps the \r\n pairs exactly as given.
void writeFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Three .txt files, one .jpg and two subfolders give the file list something to filter and the
// folder list something to show. Renaming or adding .txt files can shift the row that main selects
// by number.
void writeSamples(const fs::path& folder) {
  writeFile(folder / "lista zakupow.txt", "chleb\r\nmleko\r\nser zolty\r\n");
  writeFile(folder / "notatki.txt",
            "Spotkanie w poniedzialek o 10:00.\r\nZabrac raport kwartalny i umowe.\r\n"
            "Zadzwonic do biura w sprawie faktury.\r\n");
  writeFile(folder / "przepis.txt", "Ciasto: maka, jajka, cukier, maslo.\r\nPiec 40 minut.\r\n");
  writeFile(folder / "zdjecie.jpg", "not a text");
  fs::create_directory(folder / "archiwum");
  fs::create_directory(folder / "raporty");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: quillet_screenshots <folder>\n");
    return 2;
  }
  // Qt picks its platform while the application object is built, so the variable has to be set
  // before that. A value already in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Made absolute before the current directory changes below; a relative argument would otherwise
  // end up pointing into the sample folder.
  const QString target = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  char program[] = "Quillet";
  char* programArgv[] = {program, nullptr};
  int programArgc = 1;
  toolkit::Application application(programArgc, programArgv);

  const FixedSampleFolder samples("teksty");
  QTemporaryDir output;
  if (!samples.made()) {
    std::fprintf(stderr, "%s exists already or cannot be made: remove it and run again\n",
                 samples.path().c_str());
    return 1;
  }
  if (!output.isValid()) return 1;
  const fs::path& sampleFolder = samples.path();
  writeSamples(sampleFolder);
  // The windows must be built with the sample folder as current directory, since that is the
  // folder they start in.
  fs::current_path(sampleFolder);

  toolkit::ScriptedMessageBoxes boxes;  // answers No to every question
  // Installed before the form exists, so that no message box can wait for a user who is not there.
  toolkit::Application::setMessageBoxes(&boxes);

  TForm1 mainForm(fs::path(output.path().toStdString()) / "sprawdzone");
  Form1 = &mainForm;
  TAboutBox aboutBox;
  AboutBox = &aboutBox;
  mainForm.show();
  QApplication::processEvents();

  // View notatki.txt and find "raport" in it.
  const QModelIndex notes = mainForm.FileListBox1->model()->index(1, 0);
  // Moving the current index in code is not a click, so the click handler is called by hand
  // afterwards. Row 1 is notatki.txt among lista zakupow.txt, notatki.txt and przepis.txt.
  mainForm.FileListBox1->setCurrentIndex(notes);
  mainForm.FileListBox1Click(mainForm.FileListBox1);
  mainForm.edit1->setText(QStringLiteral("raport"));
  mainForm.Button1Click(mainForm.Button1);
  QApplication::processEvents();

  // Steps out of the sample folder once the form has finished its search; target is absolute and
  // still names the caller's folder.
  fs::current_path(fs::temp_directory_path());
  // The second picture is not attempted when the first fails, and either failure leads to the same
  // message and exit code 1.
  const bool rendered =
      toolkit::renderToPng(mainForm, target + QStringLiteral("/quillet-main.png")) &&
      toolkit::renderToPng(aboutBox, target + QStringLiteral("/quillet-about.png"));
  if (!rendered) {
    std::fprintf(stderr, "cannot write into %s\n", argv[1]);
    return 1;
  }
  return 0;
}

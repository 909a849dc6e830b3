// vesmor_screenshots DIR: draws Vesmor's main window, started in a small
// sample folder (Dokumenty in the temporary folder) with one file previewed,
// and its About dialog off screen, and saves them as DIR/vesmor-main.png and
// DIR/vesmor-about.png.

#include <QApplication>
#include <QDir>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "testing/core/fixed_sample_folder.h"
#include "testing/widgets/render_to_png.h"
#include "toolkit/widgets/application.h"
#include "vesmor/window/about_box.h"
#include "vesmor/window/main_form.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps each "\r\n" as the two bytes written here; text mode on Windows would turn it
// into "\r\r\n".
void write(const fs::path& file, const std::string& text) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

// A folder of letters and notes, two of them with the same text.
void writeSamples(const fs::path& folder) {
  fs::create_directories(folder / "archiwum");
  fs::create_directories(folder / "listy");
  // One string goes into two files, so the folder holds a pair with equal content.
  const std::string notes =
      "Spotkanie w piatek o 10:00.\r\n"
      "Przyniesc wydruki raportu i liste pytan do zarzadu.\r\n"
      "Po spotkaniu: rozeslac notatke do wszystkich dzialow, ktore braly udzial w "
      "przygotowaniu budzetu na przyszly rok.\r\n";
  write(folder / "notatki.txt", notes);
  write(folder / "notatki - kopia.txt", notes);
  write(folder / "raport.txt", "Raport kwartalny\r\nSprzedaz wzrosla o 4 procent.\r\n");
  write(folder / "zakupy.txt", "chleb\r\nmleko\r\njablka\r\n");
  write(folder / "adresy.txt", "Jan Kowalski, ul. Polna 3, Krakow\r\n");
  write(folder / "plan.doc", "nie tekst");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: vesmor_screenshots OUTPUT_FOLDER\n");
    return 2;
  }
  // Set before the application is built, since Qt picks its platform plugin then; a value already
  // in the environment is kept.
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Made absolute before the current directory changes below: a relative "out" would otherwise end
  // up inside the sample folder.
  const QString output = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
  toolkit::Application application(argc, argv);

  const FixedSampleFolder samples("Dokumenty");
  if (!samples.made()) {
    std::fprintf(stderr, "%s exists already or cannot be made: remove it and run again\n",
                 samples.path().c_str());
    return 1;
  }
  writeSamples(samples.path());
  fs::current_path(samples.path());

  const auto mainForm = std::make_unique<TForm1>();
  // The globals only borrow the windows; the unique_ptrs own them and destroy the About box first.
  Form1 = mainForm.get();
  const auto aboutBox = std::make_unique<TAboutBox>();
  AboutBox = aboutBox.get();
  Form1->show();
  QApplication::processEvents();
  // Rows count from 0: adresy.txt, notatki - kopia.txt, then this one.
  const int previewed = 2;  // notatki.txt
  Form1->FileListBox1->setCurrentIndex(Form1->FileListBox1->model()->index(previewed, 0));
  // Called by hand, as no mouse click takes place here.
  Form1->FileListBox1Click(Form1->FileListBox1);
  QApplication::processEvents();

  bool written = toolkit::renderToPng(*Form1, output + "/vesmor-main.png");
  // The call stands left of && so that the second picture is drawn even when the first one failed.
  written = toolkit::renderToPng(*AboutBox, output + "/vesmor-about.png") && written;
  // Steps out of the sample folder before samples is destroyed on return.
  fs::current_path(fs::temp_directory_path());
  if (!written) {
    std::fprintf(stderr, "cannot write the pictures into %s\n", argv[1]);
    return 1;
  }
  std::printf("%s/vesmor-main.png\n%s/vesmor-about.png\n", qPrintable(output), qPrintable(output));
  return 0;
}

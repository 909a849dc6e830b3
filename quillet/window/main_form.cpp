/*
 * Builds the main window and turns its controls' events into work. The drive, directory and filter
 * boxes narrow down what FileListBox1 lists; a click there prepares the chosen file for the view,
 * and the two buttons search either that text or the listed files. These three handlers share
 * searchDisplay_, which owns the text and shows it on Memo1, and they run under a BusyScope that
 * lets the view follow the text during long work. Construction must create the controls, then bind
 * the events, then run FormCreate.
 */
#include "quillet/window/main_form.h"

#include <algorithm>
#include <functional>

#include "quillet/core/folder_wide_search.h"
#include "quillet/core/output_folder.h"
#include "quillet/core/search_dialogue.h"
#include "quillet/core/temporary_copies.h"
#include "quillet/core/view_preparation.h"
#include "quillet/window/about_box.h"
#include "quillet/window/new_label.h"
#include "quillet/window/program_icon.h"
#include "toolkit/core/guarded.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/busy_scope.h"
#include "toolkit/widgets/window_layout.h"

using quillet::newLabel;

TForm1* Form1 = nullptr;

namespace {

// Captions and masks alternate between the bars, so this makes two entries, *.txt and *.*.
constexpr const char* kFilter = "Pliki tekstowe ( *.txt )|*.txt|Wszystkie pliki ( *.* )|*.*";

}  // namespace

// The handlers are bound only after createControls, so setting up the controls cannot run them
// while later controls are still missing. FormCreate comes last because it reads the filter and
// fills the file list.
TForm1::TForm1(std::filesystem::path outputFolder, QWidget* parent)
    : toolkit::TForm(parent), outputFolder_(std::move(outputFolder)) {
  setCaption("Quillet v.2.1");
  setClientSize(501, 511);
  setWindowIcon(quillet::programIcon());
  createControls();
  bindEvents();
  toolkit::guarded([this] { FormCreate(this); });
}

void TForm1::createControls() {
  Label1 = newLabel(this, "Label1", {16, 248, 139, 13}, "Zawartosc pliku tekstowego :");
  Label2 = newLabel(this, "Label2", {16, 8, 88, 13}, "Lokalizacji plikow :");
  Label3 = newLabel(this, "Label3", {16, 416, 128, 13}, "Liczba plikow w katalogu : ");
  pliki = newLabel(this, "pliki", {152, 416, 9, 13}, "...");
  Label4 = toolkit::makeControl<toolkit::TLabel>(this, "Label4", {16, 456, 481, 13});
  // A line of a hit can be very long; without automatic sizing the label keeps its 481 pixels,
  // ending at 497 of the 501 wide window.
  Label4->setAutoSize(false);
  Label4->setCaption("...");
  Label5 = newLabel(this, "Label5", {16, 440, 73, 13}, "Zawartosc linii :");
  Label6 = newLabel(this, "Label6", {88, 480, 9, 13}, "...");
  Label7 = newLabel(this, "Label7", {16, 480, 67, 13}, "Nazwa pliku : ");

  Gauge1 = toolkit::makeControl<toolkit::TGauge>(this, "Gauge1", {16, 224, 465, 17});

  FileListBox1 =
      toolkit::makeControl<toolkit::TFileListBox>(this, "FileListBox1", {312, 24, 169, 177});
  FileListBox1->setRowHeight(13);
  FileListBox1->setMultiSelect(true);

  DirectoryListBox1 = toolkit::makeControl<toolkit::TDirectoryListBox>(this, "DirectoryListBox1",
                                                                       {16, 24, 289, 177});
  DirectoryListBox1->setRowHeight(16);

  DriveComboBox1 =
      toolkit::makeControl<toolkit::TDriveComboBox>(this, "DriveComboBox1", {16, 200, 289, 19});

  Memo1 = toolkit::makeControl<toolkit::TMemo>(this, "Memo1", {16, 264, 465, 113});
  // Without wrapping, one line of the text stays one row in the view.
  Memo1->setWordWrap(false);

  edit1 = toolkit::makeControl<toolkit::TEdit>(this, "edit1", {16, 384, 273, 21});

  Button1 = toolkit::makeControl<toolkit::TButton>(this, "Button1", {296, 384, 81, 25});
  Button1->setCaption("Szukaj w &pliku");

  Button2 = toolkit::makeControl<toolkit::TButton>(this, "Button2", {384, 384, 97, 25});
  Button2->setCaption("Szukaj w &katalogu");

  BitBtn1 = toolkit::makeControl<toolkit::TBitBtn>(this, "BitBtn1", {408, 480, 75, 25});
  BitBtn1->setCaption("K&oniec");
  BitBtn1->setKind(toolkit::TBitBtnKind::bkCancel);
  // Escape now acts as a click on BitBtn1, which ends the program.
  setCancelButton(BitBtn1);

  BitBtn2 = toolkit::makeControl<toolkit::TBitBtn>(this, "BitBtn2", {328, 480, 75, 25});
  BitBtn2->setCaption("&O mnie");
  BitBtn2->setKind(toolkit::TBitBtnKind::bkHelp);

  FilterComboBox1 =
      toolkit::makeControl<toolkit::TFilterComboBox>(this, "FilterComboBox1", {312, 200, 169, 21});
  FilterComboBox1->setFilter(QString::fromLatin1(kFilter));

  toolkit::applyTabOrder({FileListBox1, DirectoryListBox1, DriveComboBox1, Memo1, edit1, Button1,
                          Button2, BitBtn1, BitBtn2, FilterComboBox1});

  // The display keeps references to these controls, so they must be created first. Label4 takes
  // the hit's line and Label6 the searched file's name; both are labels, so swapping them would
  // still compile.
  searchDisplay_ =
      std::make_unique<quillet::WindowSearchDisplay>(*Memo1, *Label4, *Label6, *Gauge1, *edit1);
}

// The handlers hold a bare pointer to this form and must not outlive it.
void TForm1::bindEvents() {
  DriveComboBox1->onChange = std::bind_front(&TForm1::DriveComboBox1Change, this);
  DirectoryListBox1->onChange = std::bind_front(&TForm1::DirectoryListBox1Change, this);
  FilterComboBox1->onClick = std::bind_front(&TForm1::FilterComboBox1Click, this);
  FilterComboBox1->onChange = std::bind_front(&TForm1::FilterComboBox1Change, this);
  FileListBox1->onClick = std::bind_front(&TForm1::FileListBox1Click, this);
  Button1->onClick = std::bind_front(&TForm1::Button1Click, this);
  Button2->onClick = std::bind_front(&TForm1::Button2Click, this);
  BitBtn1->onClick = std::bind_front(&TForm1::BitBtn1Click, this);
  BitBtn2->onClick = std::bind_front(&TForm1::BitBtn2Click, this);
}

void TForm1::FormCreate(QObject*) {
  // The folder is created first, so the clean-up of abandoned copies has a folder to look in.
  quillet::createOutputFolder(outputFolder_);
  quillet::removeAbandonedCopies(outputFolder_);
  // The mask goes in before the list is read and counted, so the first count covers only files
  // that match the filter.
  FileListBox1->setMask(FilterComboBox1->mask());
  FileListBox1->readIfNeverRead();
  showFileCount();
  Gauge1->setMinValue(0);
  viewedFileSearch_.scannedLineCounter = 0;
}

// Passes on the drive only; the file list and the count are updated in DirectoryListBox1Change.
void TForm1::DriveComboBox1Change(QObject*) {
  DirectoryListBox1->setDrive(DriveComboBox1->drive());
}

void TForm1::DirectoryListBox1Change(QObject*) {
  FileListBox1->setDirectory(DirectoryListBox1->directory());
  showFileCount();
  // The gauge's full range is one step per listed file: 40 files give a maximum of 40.
  Gauge1->setMaxValue(FileListBox1->count());
}

void TForm1::FilterComboBox1Click(QObject*) { FileListBox1->setMask(FilterComboBox1->mask()); }

void TForm1::FilterComboBox1Change(QObject*) {
  FileListBox1->setMask(FilterComboBox1->mask());
  showFileCount();
}

void TForm1::FileListBox1Click(QObject*) {
  quillet::WindowSearchDisplay& display = *searchDisplay_;
  // The scope lasts until the handler returns, so the closing refreshView still counts as running
  // work, and a text above 256 KiB is preceded by a repaint with the view empty. The same holds in
  // both button handlers.
  const toolkit::BusyScope busy([&display] { display.followView(); });
  quillet::prepareView(FileListBox1->fileName(), display.text(), display, display.boxes());
  display.refreshView();
}

void TForm1::Button1Click(QObject*) {
  quillet::WindowSearchDisplay& display = *searchDisplay_;
  const toolkit::BusyScope busy([&display] { display.followView(); });
  quillet::SearchDialogue dialogue(quillet::SearchKind::kViewedFile, display, display.boxes(),
                                   outputFolder_);
  // Searches the text held by the display, not a file on disk. The state is a member, so its
  // counter outlives the call.
  quillet::searchViewedFile(edit1->textBytes(), display.text(), viewedFileSearch_, dialogue);
  display.refreshView();
}

void TForm1::Button2Click(QObject*) {
  quillet::WindowSearchDisplay& display = *searchDisplay_;
  const toolkit::BusyScope busy([&display] { display.followView(); });
  quillet::SearchDialogue dialogue(quillet::SearchKind::kFolderWide, display, display.boxes(),
                                   outputFolder_);
  // The list as it is when the search starts: it cannot change meanwhile.
  const std::vector<std::string> names = FileListBox1->items();
  // All listed names are passed, whatever is selected in the list.
  quillet::searchFolder(edit1->textBytes(), FileListBox1->folder(), names, display.text(),
                        dialogue);
  display.refreshView();
}

void TForm1::BitBtn1Click(QObject*) { toolkit::Application::terminate(); }

// AboutBox must already have been created here.
void TForm1::BitBtn2Click(QObject*) { AboutBox->showModal(); }

// Counts what the list shows under the current mask, so it must be called again after a change of
// folder or filter.
void TForm1::showFileCount() { pliki->setCaption(std::to_string(FileListBox1->count())); }

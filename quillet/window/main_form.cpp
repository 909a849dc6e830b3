#include "quillet/window/main_form.h"

#include <algorithm>
#include <functional>

#include "quillet/core/folder_wide_search.h"
#include "quillet/core/output_folder.h"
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

constexpr const char* kFilter = "Pliki tekstowe ( *.txt )|*.txt|Wszystkie pliki ( *.* )|*.*";

// Following the view with Memo1 may take at most about a tenth of the work's
// time.
constexpr int kWorkPerMemo1Refresh = 9;
// A text that Memo1 takes noticeably long to show (about a twentieth of a
// second and more).
constexpr std::size_t kLongText = std::size_t{256} * 1024;

}  // namespace

int Memo1CurrentBoxes::messageBox(const std::string& text, const std::string& caption, int flags) {
  form_.refreshMemo1();
  return toolkit::Application::messageBoxes().messageBox(text, caption, flags);
}

void Memo1CurrentBoxes::informationBox(const std::string& text) {
  form_.refreshMemo1();
  toolkit::Application::messageBoxes().informationBox(text);
}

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
  Memo1->setWordWrap(false);

  edit1 = toolkit::makeControl<toolkit::TEdit>(this, "edit1", {16, 384, 273, 21});

  Button1 = toolkit::makeControl<toolkit::TButton>(this, "Button1", {296, 384, 81, 25});
  Button1->setCaption("Szukaj w &pliku");

  Button2 = toolkit::makeControl<toolkit::TButton>(this, "Button2", {384, 384, 97, 25});
  Button2->setCaption("Szukaj w &katalogu");

  BitBtn1 = toolkit::makeControl<toolkit::TBitBtn>(this, "BitBtn1", {408, 480, 75, 25});
  BitBtn1->setCaption("K&oniec");
  BitBtn1->setKind(toolkit::TBitBtnKind::bkCancel);
  setCancelButton(BitBtn1);

  BitBtn2 = toolkit::makeControl<toolkit::TBitBtn>(this, "BitBtn2", {328, 480, 75, 25});
  BitBtn2->setCaption("&O mnie");
  BitBtn2->setKind(toolkit::TBitBtnKind::bkHelp);

  FilterComboBox1 =
      toolkit::makeControl<toolkit::TFilterComboBox>(this, "FilterComboBox1", {312, 200, 169, 21});
  FilterComboBox1->setFilter(QString::fromLatin1(kFilter));

  toolkit::applyTabOrder({FileListBox1, DirectoryListBox1, DriveComboBox1, Memo1, edit1, Button1,
                          Button2, BitBtn1, BitBtn2, FilterComboBox1});
}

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
  quillet::createOutputFolder(outputFolder_);
  FileListBox1->setMask(FilterComboBox1->mask());
  showFileCount();
  Gauge1->setMinValue(0);
  viewedFileSearch_.scannedLineCounter = 0;
}

void TForm1::DriveComboBox1Change(QObject*) {
  DirectoryListBox1->setDrive(DriveComboBox1->drive());
}

void TForm1::DirectoryListBox1Change(QObject*) {
  FileListBox1->setDirectory(DirectoryListBox1->directory());
  showFileCount();
  Gauge1->setMaxValue(FileListBox1->count());
}

void TForm1::FilterComboBox1Click(QObject*) { FileListBox1->setMask(FilterComboBox1->mask()); }

void TForm1::FilterComboBox1Change(QObject*) {
  FileListBox1->setMask(FilterComboBox1->mask());
  showFileCount();
}

void TForm1::FileListBox1Click(QObject*) {
  const toolkit::BusyScope busy([this] { followView(); });
  quillet::prepareView(*this);
  refreshMemo1();
}

void TForm1::Button1Click(QObject*) {
  const toolkit::BusyScope busy([this] { followView(); });
  quillet::searchViewedFile(*this, viewedFileSearch_, outputFolder_);
  refreshMemo1();
}

void TForm1::Button2Click(QObject*) {
  const toolkit::BusyScope busy([this] { followView(); });
  quillet::searchFolder(*this, outputFolder_);
  refreshMemo1();
}

void TForm1::BitBtn1Click(QObject*) { toolkit::Application::terminate(); }

void TForm1::BitBtn2Click(QObject*) { AboutBox->showModal(); }

void TForm1::showFileCount() { pliki->setCaption(std::to_string(FileListBox1->count())); }

void TForm1::refreshMemo1() {
  const std::uint64_t revision = memo1Text_.revision();
  if (revision == memo1ShownRevision_) return;
  // Taking a long text keeps the window from redrawing for a while: first it
  // shows, with the labels and the gauge of the moment, an empty view rather
  // than the text it showed before.
  if (toolkit::BusyScope::active() && memo1Text_.storedText().size() > kLongText) {
    blankMemo1();
    memo1Held_ = true;
    toolkit::BusyScope::refreshNow();
    memo1Held_ = false;
  }
  Memo1->setText(memo1Text_.text());
  memo1ShownRevision_ = revision;
}

void TForm1::blankMemo1() {
  if (memo1BlankedRevision_ == memo1Text_.revision()) return;
  Memo1->clear();
  memo1BlankedRevision_ = memo1Text_.revision();
}

void TForm1::followView() {
  if (memo1Held_ || memo1Text_.revision() == memo1ShownRevision_) return;
  // A long text is shown only when the work asks for it (at a hit, or when
  // the view is ready): until then the view stays empty.
  if (memo1Text_.storedText().size() > kLongText) {
    blankMemo1();
    return;
  }
  const Clock::time_point start = Clock::now();
  if (start < nextMemo1Refresh_) return;
  refreshMemo1();
  nextMemo1Refresh_ = Clock::now() + kWorkPerMemo1Refresh * (Clock::now() - start);
}

void TForm1::showView() { refreshMemo1(); }

void TForm1::showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  refreshMemo1();
  Memo1->selectLineBytes(line, firstByte, endByte);
}

void TForm1::setLabel4Caption(const std::string& text) {
  Label4->setCaption(text);
  toolkit::BusyScope::refresh();
}

void TForm1::setLabel6Caption(const std::string& text) {
  Label6->setPathCaption(text);
  toolkit::BusyScope::refresh();
}

void TForm1::setGaugeMaxValue(int value) { Gauge1->setMaxValue(value); }

void TForm1::setGaugeProgress(int value) {
  Gauge1->setProgress(value);
  toolkit::BusyScope::refresh();
}

void TForm1::focusEdit1() { edit1->setFocus(); }

std::string TForm1::edit1Text() { return edit1->textBytes(); }

int TForm1::fileListCount() { return FileListBox1->count(); }

std::string TForm1::fileListItem(int index) { return FileListBox1->item(index); }

std::string TForm1::fileListCurrentPath() { return FileListBox1->fileName(); }

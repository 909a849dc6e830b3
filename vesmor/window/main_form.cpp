/*
 * Builds the main window in code and connects its controls. The constructor makes the scroll area,
 * lays the controls on it, then binds their events. The browsing handlers hand a chosen drive to
 * the directory list, and a chosen directory or mask to the file list, whose change updates the
 * count and the gauge. Button1Click starts the removal over the listed folder and raises Button2's
 * click for the later passes; both handlers work through the one passOperations_ and removal_.
 */
#include "vesmor/window/main_form.h"

#include <QScrollArea>
#include <QVBoxLayout>
#include <functional>
#include <string>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/whole_file.h"
#include "toolkit/widgets/application.h"
#include "toolkit/widgets/busy_scope.h"
#include "toolkit/widgets/program_icon.h"
#include "toolkit/widgets/window_layout.h"
#include "vesmor/core/leftover_restore.h"
#include "vesmor/window/about_box.h"

// Starts null and the constructor does not set it, so the code that makes the window must do so
// before Form1 is used.
TForm1* Form1 = nullptr;

namespace {

// The window's size with its frame. What is left inside must hold the controls, which reach 427
// across (352 + 75) and 393 down (368 + 25).
constexpr QSize kOuterSize(448, 426);

// The controls lie on a fixed-size area, the scroll box's widget, and the
// scroll box fills the window: scroll bars appear when the window is made
// smaller than its controls.
QScrollArea* makeScrollBox(QWidget& window) {
  auto* scrollBox = new QScrollArea(&window);
  scrollBox->setObjectName("ScrollBox");
  // A frame, like the layout margins below, would make the viewport smaller than the area and
  // bring up scroll bars at the opening size.
  scrollBox->setFrameShape(QFrame::NoFrame);
  scrollBox->setFocusPolicy(Qt::NoFocus);
  scrollBox->setWidgetResizable(false);
  auto* layout = new QVBoxLayout(&window);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(scrollBox);

  // Made without a parent because setWidget() below passes it to the scroll box, which then owns
  // and deletes it.
  auto* area = new QWidget;
  area->setObjectName("ClientArea");
  area->setFixedSize(toolkit::clientSizeForOuter(kOuterSize));
  area->setBackgroundRole(QPalette::Window);
  scrollBox->setWidget(area);
  return scrollBox;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : toolkit::TForm(parent) {
  setCaption("Vesmor v.1.0");
  setWindowIcon(toolkit::programIcon("vesmor"));
  scrollBox_ = makeScrollBox(*this);
  setClientSize(scrollBox_->widget()->width(), scrollBox_->widget()->height());
  createControls(scrollBox_->widget());
  // Comes last, so that no handler runs before the controls and passOperations_ exist.
  bindEvents();
}

// The controls lie on `area`, in creation order: where two overlap, the later
// one lies on top.
void TForm1::createControls(QWidget* area) {
  Label1 = toolkit::makeLabel(area, "Label1", {8, 144, 92, 13}, "Plikow w katalogu :");
  pliki = toolkit::makeLabel(area, "pliki", {104, 144, 9, 13}, "...");
  Label2 = toolkit::makeLabel(area, "Label2", {8, 184, 68, 13}, "Plik tekstowy :");
  Gauge1 = toolkit::makeControl<toolkit::TGauge>(area, "Gauge1", {8, 160, 417, 17});
  Label3 = toolkit::makeLabel(area, "Label3", {80, 184, 9, 13}, "...");
  Memo2 = toolkit::makeControl<toolkit::TMemo>(area, "Memo2", {8, 200, 417, 129});

  FileListBox1 =
      toolkit::makeControl<toolkit::TFileListBox>(area, "FileListBox1", {280, 8, 145, 113});
  // The same mask as the first entry of FilterComboBox1 below; change the two together.
  FileListBox1->setMask("*.txt");
  FileListBox1->setRowHeight(13);

  DirectoryListBox1 =
      toolkit::makeControl<toolkit::TDirectoryListBox>(area, "DirectoryListBox1", {8, 8, 265, 113});
  DirectoryListBox1->setRowHeight(16);

  DriveComboBox1 =
      toolkit::makeControl<toolkit::TDriveComboBox>(area, "DriveComboBox1", {8, 120, 265, 19});

  FilterComboBox1 =
      toolkit::makeControl<toolkit::TFilterComboBox>(area, "FilterComboBox1", {280, 120, 145, 21});
  FilterComboBox1->setFilter("Pliki tekstowe ( *.txt )|*.txt|Wszystkie pliki ( *.* )|*.*");

  // Has the very rectangle of Memo2 and is made later, so it covers Memo2. It serves both as the
  // preview of a clicked file and as the passes' reference view.
  Memo1 = toolkit::makeControl<toolkit::TMemo>(area, "Memo1", {8, 200, 417, 129});

  Button1 = toolkit::makeControl<toolkit::TButton>(area, "Button1", {8, 336, 417, 25});
  Button1->setCaption("&Wykasuj pliki o tej samej zawartosci !!!!");

  BitBtn1 = toolkit::makeControl<toolkit::TBitBtn>(area, "BitBtn1", {264, 368, 75, 25});
  BitBtn1->setCaption("&O mnie");
  BitBtn1->setKind(toolkit::TBitBtnKind::bkHelp);

  BitBtn2 = toolkit::makeControl<toolkit::TBitBtn>(area, "BitBtn2", {352, 368, 75, 25});
  BitBtn2->setCaption("&Koniec");
  BitBtn2->setKind(toolkit::TBitBtnKind::bkCancel);
  setCancelButton(BitBtn2);

  // Lies within Button1's rectangle (40 to 115 across, inside 8 to 425) and would cover part of it
  // if visible. It stays hidden because only its click handler is needed, which Button1Click
  // raises.
  Button2 = toolkit::makeControl<toolkit::TButton>(area, "Button2", {40, 336, 75, 25});
  Button2->setCaption("Button2");
  Button2->setVisible(false);
  Button2->setFocusPolicy(Qt::NoFocus);

  toolkit::applyTabOrder({FileListBox1, DirectoryListBox1, DriveComboBox1, FilterComboBox1, Memo1,
                          Memo2, Button1, BitBtn1, BitBtn2});

  // Holds references to these five controls, so it can be made only once they exist.
  passOperations_ = std::make_unique<vesmor::WindowPassOperations>(*FileListBox1, *Label3, *Memo1,
                                                                   *Memo2, *Gauge1);
}

void TForm1::bindEvents() {
  DriveComboBox1->onChange = std::bind_front(&TForm1::DriveComboBox1Change, this);
  DirectoryListBox1->onChange = std::bind_front(&TForm1::DirectoryListBox1Change, this);
  FilterComboBox1->onChange = std::bind_front(&TForm1::FilterComboBox1Change, this);
  FileListBox1->onChange = std::bind_front(&TForm1::FileListBox1Change, this);
  FileListBox1->onClick = std::bind_front(&TForm1::FileListBox1Click, this);
  Button1->onClick = std::bind_front(&TForm1::Button1Click, this);
  Button2->onClick = std::bind_front(&TForm1::Button2Click, this);
  BitBtn1->onClick = std::bind_front(&TForm1::BitBtn1Click, this);
  BitBtn2->onClick = std::bind_front(&TForm1::BitBtn2Click, this);
  // Files a crash left set aside get their names back before a folder is
  // listed, so that they are listed, counted and compared.
  FileListBox1->beforeReading = [this](const toolkit::Folder& folder) {
    // Uses the same journal_ that removal_ was built with.
    vesmor::restoreLeftovers(journal_, vesmor::systemFolderCalls(), folder);
  };
}

void TForm1::DriveComboBox1Change(QObject* /*Sender*/) {
  DirectoryListBox1->setDrive(DriveComboBox1->drive());
}

void TForm1::DirectoryListBox1Change(QObject* /*Sender*/) {
  FileListBox1->setDirectory(DirectoryListBox1->directory());
  FileListBox1->repaint();
}

void TForm1::FilterComboBox1Change(QObject* /*Sender*/) {
  FileListBox1->setMask(FilterComboBox1->mask());
  FileListBox1->repaint();
}

void TForm1::FileListBox1Change(QObject* /*Sender*/) {
  const int count = FileListBox1->count();
  pliki->setCaption(std::to_string(count));
  // Deletions during a pass come here too, through fileDeleted(): when 10 files become 9, the
  // maximum drops to 9 while the pass is still running.
  Gauge1->setMaxValue(count);
}

void TForm1::FileListBox1Click(QObject* /*Sender*/) {
  const std::string path = FileListBox1->fileName();
  // A Ctrl+click on the selected file leaves none selected: nothing to show,
  // and the preview keeps the file it showed.
  if (path.empty()) return;
  // The file is read before setText() is called, so a read that throws leaves the old text in
  // Memo1.
  Memo1->setText(toolkit::readWholeFile(toolkit::platform::pathOfBytes(path)));
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  // Until both passes end, input is ignored and the window only redraws.
  const toolkit::BusyScope busy([this] { passOperations_->showDeferred(); });
  // Declared after `busy` and so destroyed before it: the final caption and text are set while
  // input is still ignored, even when a pass throws.
  const vesmor::WindowPassOperations::Run run(*passOperations_);
  removal_.runFirstPass(FileListBox1->folder(), *passOperations_);
  // Button2Click's own Run takes the depth from 1 to 2 and back, so it neither resets the deferred
  // state nor shows it; that is left to the Run above. If the first pass throws, the later ones do
  // not start.
  Button2->raiseClick();
}

void TForm1::Button2Click(QObject* /*Sender*/) {
  const vesmor::WindowPassOperations::Run run(*passOperations_);
  removal_.runLaterPasses(FileListBox1->folder(), *passOperations_);
}

void TForm1::BitBtn1Click(QObject* /*Sender*/) { AboutBox->showModal(); }

void TForm1::BitBtn2Click(QObject* /*Sender*/) { toolkit::Application::terminate(); }

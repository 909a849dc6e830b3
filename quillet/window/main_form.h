#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "quillet/core/main_window_operations.h"
#include "quillet/core/output_folder.h"
#include "quillet/core/text_view.h"
#include "quillet/core/viewed_file_search.h"
#include "toolkit/core/message_boxes.h"
#include "toolkit/widgets/bit_button.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/directory_list_box.h"
#include "toolkit/widgets/drive_combo_box.h"
#include "toolkit/widgets/edit.h"
#include "toolkit/widgets/file_list_box.h"
#include "toolkit/widgets/filter_combo_box.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/memo.h"

class TForm1;

// The program's boxes, shown only once Memo1 shows the view's current text,
// so that a box never asks about a text the window does not show yet.
class Memo1CurrentBoxes final : public toolkit::MessageBoxes {
 public:
  explicit Memo1CurrentBoxes(TForm1& form) : form_(form) {}

  int messageBox(const std::string& text, const std::string& caption, int flags) override;
  void informationBox(const std::string& text) override;

 private:
  TForm1& form_;
};

// Quillet's main window: the folder browser, the text view Memo1 with the
// expression field and both search buttons, the labels of a hit, the gauge,
// the exit and About buttons. The searches and the view preparation work on
// it through MainWindowOperations.
class TForm1 : public toolkit::TForm, public quillet::MainWindowOperations {
 public:
  // Saved copies go to outputFolder, which FormCreate creates.
  explicit TForm1(std::filesystem::path outputFolder = quillet::outputFolderPath(),
                  QWidget* parent = nullptr);

  // Brings Memo1's picture up to the view's text when the text has changed.
  // While work runs, a long text is preceded by a repaint with Memo1 empty.
  void refreshMemo1();

  // In creation order.
  toolkit::TLabel* Label1;
  toolkit::TLabel* Label2;
  toolkit::TLabel* Label3;
  toolkit::TLabel* pliki;
  toolkit::TLabel* Label4;
  toolkit::TLabel* Label5;
  toolkit::TLabel* Label6;
  toolkit::TLabel* Label7;
  toolkit::TGauge* Gauge1;
  toolkit::TFileListBox* FileListBox1;
  toolkit::TDirectoryListBox* DirectoryListBox1;
  toolkit::TDriveComboBox* DriveComboBox1;
  toolkit::TMemo* Memo1;
  toolkit::TEdit* edit1;
  toolkit::TButton* Button1;
  toolkit::TButton* Button2;
  toolkit::TBitBtn* BitBtn1;
  toolkit::TBitBtn* BitBtn2;
  toolkit::TFilterComboBox* FilterComboBox1;

  void FormCreate(QObject* Sender);
  void DriveComboBox1Change(QObject* Sender);
  void DirectoryListBox1Change(QObject* Sender);
  void FilterComboBox1Click(QObject* Sender);
  void FilterComboBox1Change(QObject* Sender);
  void FileListBox1Click(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void BitBtn1Click(QObject* Sender);
  void BitBtn2Click(QObject* Sender);

  // MainWindowOperations, forwarded to the controls.
  quillet::TextView& memo1() override { return memo1Text_; }
  toolkit::MessageBoxes& boxes() override { return boxes_; }
  void showView() override;
  void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) override;
  void setLabel4Caption(const std::string& text) override;
  void setLabel6Caption(const std::string& text) override;
  void setGaugeMaxValue(int value) override;
  void setGaugeProgress(int value) override;
  void focusEdit1() override;
  std::string edit1Text() override;
  int fileListCount() override;
  std::string fileListItem(int index) override;
  std::string fileListCurrentPath() override;

 private:
  using Clock = std::chrono::steady_clock;

  void createControls();
  void bindEvents();
  void showFileCount();
  // Runs before each repaint while work runs: Memo1 follows the view, unless
  // taking the text took it so long last time that it would cost more than a
  // small share of the work's time; a long text leaves it empty.
  void followView();
  // Empties Memo1 once for the view's current text.
  void blankMemo1();

  std::filesystem::path outputFolder_;
  quillet::TextView memo1Text_;
  std::uint64_t memo1ShownRevision_ = 0;
  Clock::time_point nextMemo1Refresh_{};
  // The text Memo1 was last emptied for, ahead of showing it.
  std::uint64_t memo1BlankedRevision_ = 0;
  // Set while Memo1 is shown empty ahead of a long text.
  bool memo1Held_ = false;
  quillet::ViewedFileSearchState viewedFileSearch_;
  Memo1CurrentBoxes boxes_{*this};
};

extern TForm1* Form1;

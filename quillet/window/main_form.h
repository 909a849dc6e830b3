#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "quillet/core/output_folder.h"
#include "quillet/core/viewed_file_search.h"
#include "quillet/window/window_search_display.h"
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

// Quillet's main window: the folder browser, the text view Memo1 with the
// expression field and both search buttons, the labels of a hit, the gauge,
// the exit and About buttons. The view preparation and the searches show
// their work on it through WindowSearchDisplay.
class TForm1 : public toolkit::TForm {
 public:
  // Saved copies go to outputFolder, which FormCreate creates.
  explicit TForm1(std::filesystem::path outputFolder = quillet::outputFolderPath(),
                  QWidget* parent = nullptr);

  // What the view preparation and the searches show their work on: Memo1
  // with its text, the labels of a hit, the gauge and edit1's focus.
  quillet::WindowSearchDisplay& searchDisplay() { return *searchDisplay_; }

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

 private:
  void createControls();
  void bindEvents();
  void showFileCount();

  std::filesystem::path outputFolder_;
  std::unique_ptr<quillet::WindowSearchDisplay> searchDisplay_;
  quillet::ViewedFileSearchState viewedFileSearch_;
};

extern TForm1* Form1;

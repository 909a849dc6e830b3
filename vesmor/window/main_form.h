#pragma once

#include <QObject>
#include <memory>

#include "toolkit/widgets/bit_button.h"
#include "toolkit/widgets/button.h"
#include "toolkit/widgets/directory_list_box.h"
#include "toolkit/widgets/drive_combo_box.h"
#include "toolkit/widgets/file_list_box.h"
#include "toolkit/widgets/filter_combo_box.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/memo.h"
#include "vesmor/core/duplicate_removal.h"
#include "vesmor/window/window_pass_operations.h"

class QScrollArea;

// Vesmor's main window: the folder browser, the file count, the gauge, the
// preview of the clicked file and the buttons that remove duplicates, show
// About and end the program.
class TForm1 : public toolkit::TForm {
 public:
  explicit TForm1(QWidget* parent = nullptr);

  // The controls, in creation order: where two overlap, the later lies on top.
  toolkit::TLabel* Label1;
  toolkit::TLabel* pliki;
  toolkit::TLabel* Label2;
  toolkit::TGauge* Gauge1;
  toolkit::TLabel* Label3;
  toolkit::TMemo* Memo2;
  toolkit::TFileListBox* FileListBox1;
  toolkit::TDirectoryListBox* DirectoryListBox1;
  toolkit::TDriveComboBox* DriveComboBox1;
  toolkit::TFilterComboBox* FilterComboBox1;
  toolkit::TMemo* Memo1;
  toolkit::TButton* Button1;
  toolkit::TBitBtn* BitBtn1;
  toolkit::TBitBtn* BitBtn2;
  toolkit::TButton* Button2;

  void DriveComboBox1Change(QObject* Sender);
  void DirectoryListBox1Change(QObject* Sender);
  void FilterComboBox1Change(QObject* Sender);
  void FileListBox1Change(QObject* Sender);
  void FileListBox1Click(QObject* Sender);
  void Button1Click(QObject* Sender);
  void Button2Click(QObject* Sender);
  void BitBtn1Click(QObject* Sender);
  void BitBtn2Click(QObject* Sender);

  // The area the controls lie on; it scrolls when the window is made smaller.
  QScrollArea* scrollBox() const { return scrollBox_; }

 private:
  QScrollArea* scrollBox_;
  vesmor::DeletionJournal journal_;
  vesmor::DuplicateRemoval removal_{journal_};
  std::unique_ptr<vesmor::WindowPassOperations> passOperations_;
};

extern TForm1* Form1;

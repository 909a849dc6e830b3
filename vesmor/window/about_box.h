#pragma once

#include <QObject>

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/dialog.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/panel.h"

// Vesmor's About dialog: the program's icon, name and version, and what the
// program does. Hidden between showings and shown again as often as asked.
class TAboutBox : public toolkit::TDialog {
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  toolkit::TPanel* Panel1;
  toolkit::TImage* ProgramIcon;
  toolkit::TLabel* ProductName;
  toolkit::TLabel* Version;
  toolkit::TLabel* Copyright;
  toolkit::TLabel* Label1;
  toolkit::TLabel* Label2;
  toolkit::TLabel* Label3;
  toolkit::TLabel* Label4;
  toolkit::TLabel* Label5;
  toolkit::TButton* OKButton;

  void OKButtonClick(QObject* Sender);
};

extern TAboutBox* AboutBox;

#pragma once

#include "toolkit/widgets/button.h"
#include "toolkit/widgets/dialog.h"
#include "toolkit/widgets/image.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/panel.h"

// Quillet's About dialog: the program's icon, name, version and what it
// does. Built once, hidden between showings.
class TAboutBox : public toolkit::TDialog {
 public:
  explicit TAboutBox(QWidget* parent = nullptr);

  // In creation order; all but OKButton lie on Panel1.
  toolkit::TPanel* Panel1;
  toolkit::TImage* ProgramIcon;
  toolkit::TLabel* ProductName;
  toolkit::TLabel* Version;
  toolkit::TLabel* Copyright;
  toolkit::TLabel* Comments;
  toolkit::TLabel* Label1;
  toolkit::TLabel* Label2;
  toolkit::TButton* OKButton;

  void OKButtonClick(QObject* Sender);
};

extern TAboutBox* AboutBox;

/*
 * Builds the About dialog in its constructor: a bevelled panel with the icon and the texts, and an
 * OK button below it that closes the dialog. Comments, Label1 and Label2 form one sentence over
 * three rows, ending in the short name of the output folder as it is at construction.
 */
#include "quillet/window/about_box.h"

#include "quillet/core/output_folder.h"

#include <functional>

#include "toolkit/widgets/label.h"
#include "toolkit/widgets/program_font.h"
#include "toolkit/widgets/program_icon.h"
#include "toolkit/widgets/window_layout.h"

// Null until it is assigned; the main window's BitBtn2Click uses it without a check, so the dialog
// must exist before that button is clicked.
TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : toolkit::TDialog(parent) {
  setCaption("About");
  setClientSize(303, 213);
  setWindowIcon(toolkit::programIcon("quillet"));

  // The panel ends at 8 + 169 = 177, which leaves the strip below it for OKButton, from 180 to 205
  // of the 213 high client area.
  Panel1 = toolkit::makeControl<toolkit::TPanel>(this, "Panel1", {8, 8, 289, 169});
  Panel1->setBevelInner(toolkit::TPanelBevel::bvRaised);
  Panel1->setBevelOuter(toolkit::TPanelBevel::bvLowered);

  // Coordinates from here to Label2 count from Panel1's corner, not the dialog's.
  ProgramIcon = toolkit::makeControl<toolkit::TImage>(Panel1, "ProgramIcon", {8, 8, 65, 57});
  ProgramIcon->setStretch(true);
  ProgramIcon->setPicture(toolkit::programIconPicture("quillet"));

  ProductName = toolkit::makeControl<toolkit::TLabel>(Panel1, "ProductName", {80, 8, 181, 40});
  ProductName->setFont(toolkit::aboutFont(29, false));
  ProductName->setCaption("Quillet");

  Version = toolkit::makeControl<toolkit::TLabel>(Panel1, "Version", {136, 40, 63, 30});
  Version->setFont(toolkit::aboutFont(21, true));
  Version->setCaption("v. 2.1");

  Copyright = toolkit::makeLabel(Panel1, "Copyright", {8, 80, 263, 13},
                                 "Copyright (C) Quillet. Wszelkie prawa zastrzezone.");
  Comments = toolkit::makeLabel(Panel1, "Comments", {8, 112, 274, 13},
                                "Program znajduje w wybranych plikach zadane wyrazenia,");
  // The sentence is a few pixels wider than the panel in the program font;
  // narrower blanks keep it whole and off the panel's bevel.
  QFont commentsFont = Comments->font();
  commentsFont.setWordSpacing(-1);
  Comments->setFont(commentsFont);
  Label1 = toolkit::makeLabel(Panel1, "Label1", {8, 128, 257, 13},
                              "nastepnie zapisuje je ze zmieniona nazwa w katalogu :");
  // The explicit std::string makes the first + join strings even where the name is a plain
  // character pointer.
  Label2 = toolkit::makeLabel(Panel1, "Label2", {88, 144, 112, 13},
                              std::string("\"  ") + quillet::outputFolderShortName() + " \"");

  OKButton = toolkit::makeControl<toolkit::TButton>(this, "OKButton", {111, 180, 75, 25});
  OKButton->setCaption("OK");
  setDefaultButton(OKButton);
  // The handler keeps a bare pointer to this dialog, so it must not run once the dialog is gone.
  OKButton->onClick = std::bind_front(&TAboutBox::OKButtonClick, this);
}

void TAboutBox::OKButtonClick(QObject*) { close(); }

/*
 * Builds the About dialog once, in its constructor, from controls at fixed pixel positions, and
 * closes it from the OK button. The picture and the texts are children of Panel1, so their
 * positions count from the panel's corner; the button belongs to the dialog itself. The global
 * AboutBox stays null until main() sets it, and the main form shows the dialog through it.
 */
#include "vesmor/window/about_box.h"

#include "toolkit/widgets/label.h"
#include "toolkit/widgets/program_font.h"
#include "toolkit/widgets/program_icon.h"
#include "toolkit/widgets/window_layout.h"

TAboutBox* AboutBox = nullptr;

TAboutBox::TAboutBox(QWidget* parent) : toolkit::TDialog(parent) {
  setCaption("About");
  // The height is just enough for the button row: OKButton starts at 228 and is 25 high, which
  // ends at 253.
  setClientSize(298, 253);

  Panel1 = toolkit::makeControl<toolkit::TPanel>(this, "Panel1", {8, 8, 281, 217});
  Panel1->setBevelInner(toolkit::TPanelBevel::bvRaised);
  Panel1->setBevelOuter(toolkit::TPanelBevel::bvLowered);

  ProgramIcon = toolkit::makeControl<toolkit::TImage>(Panel1, "ProgramIcon", {8, 8, 65, 57});
  ProgramIcon->setPicture(toolkit::programIconPicture("vesmor"));
  ProgramIcon->setStretch(true);

  // The product name keeps its stored width: the version, placed below it,
  // reaches into its box, and the name never changes.
  ProductName = toolkit::makeControl<toolkit::TLabel>(Panel1, "ProductName", {96, 8, 126, 49});
  ProductName->setAutoSize(false);
  ProductName->setFont(toolkit::aboutFont(35, true));
  ProductName->setCaption("Vesmor");

  // Starts at y 48, while ProductName reaches down to 8 + 49 = 57, so the two boxes share 9 pixels
  // of height.
  Version = toolkit::makeControl<toolkit::TLabel>(Panel1, "Version", {136, 48, 49, 27});
  Version->setFont(toolkit::aboutFont(19, true));
  Version->setCaption("v.1.0");

  Copyright = toolkit::makeLabel(Panel1, "Copyright", {8, 104, 260, 13},
                                 "Copyright (C) 2026 - wszelkie prawa zastrzezone");
  // Label1 and Label2 carry one sentence split over two lines, 16 pixels apart; a change to one
  // has to read on into the other.
  Label1 = toolkit::makeLabel(Panel1, "Label1", {8, 128, 260, 13},
                              "Program odnajduje w wybranym katalogu pliki tekstowe");
  Label2 = toolkit::makeLabel(Panel1, "Label2", {8, 144, 255, 13},
                              "o tej samej zawartosci i pozostawia tylko jeden z nich .");
  // Label3 to Label5 form one warning, that read-only files are not deleted. deleteIfSameText()
  // keeps that promise through isReadOnly(), so text and check must change together.
  Label3 = toolkit::makeLabel(Panel1, "Label3", {120, 168, 53, 13}, "UWAGA !!!");
  Label4 = toolkit::makeLabel(Panel1, "Label4", {56, 184, 168, 13}, "PROGRAM NIE KASUJE PLIKOW ");
  Label5 = toolkit::makeLabel(Panel1, "Label5", {80, 200, 131, 13}, "\"TYLKO DO ODCZYTU\" !!!");

  OKButton = toolkit::makeControl<toolkit::TButton>(this, "OKButton", {119, 228, 75, 25});
  OKButton->setCaption("OK");
  setDefaultButton(OKButton);
  OKButton->onClick = [this](QObject* sender) {
    setResult(toolkit::mrOk);  // the button's modal result, replaced as the dialog closes
    OKButtonClick(sender);
  };
}

void TAboutBox::OKButtonClick(QObject* /*Sender*/) { close(); }

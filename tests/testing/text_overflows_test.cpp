/*
 * Lays out one form whose captions are just short enough, just too long or not to be judged, and
 * checks what textOverflows reports for it. The positions that decide the closest cases are worked
 * out from a caption's width measured in the form's font, so they hold for other fonts too. The
 * expected list also proves that nothing else is reported.
 */
#include "testing/widgets/text_overflows.h"

#include <gtest/gtest.h>

#include <QFontMetrics>

#include "toolkit/widgets/bit_button.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/gauge.h"
#include "toolkit/widgets/label.h"
#include "toolkit/widgets/panel.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {
namespace {

// The parent owns the label. The name is what the report gives back, so namesOf can tell the
// labels apart only if it is unique.
TLabel* labelAt(QWidget* parent, const char* name, int left, int top, const char* caption,
                bool autoSize = true, int width = 9) {
  auto* label = new TLabel(parent);
  label->setObjectName(name);
  label->setAutoSize(autoSize);
  place(label, left, top, width, 13);
  label->setCaption(caption);
  return label;
}

std::vector<std::string> namesOf(const std::vector<TextOverflow>& overflows) {
  std::vector<std::string> names;
  for (const auto& overflow : overflows) names.push_back(overflow.control.toStdString());
  return names;
}

TEST(TextOverflows, ReportsCaptionsWiderThanTheirRoomAndNothingElse) {
  TForm form;
  form.setClientSize(300, 200);
  const int captionWidth = QFontMetrics(form.font()).horizontalAdvance("Plikow w katalogu :");

  // Row 1: fits up to the next control; row 2: runs into it.
  labelAt(&form, "fits", 8, 8, "Plikow w katalogu :");
  labelAt(&form, "count", 8 + captionWidth + 4, 8, "...");
  labelAt(&form, "runsIntoGauge", 8, 30, "Plikow w katalogu :");
  // The gauge begins 2 pixels before the caption ends, so the room from 8 is captionWidth - 2. It
  // covers rows 28 to 44, which meet the label at 30 but not the one at 46.
  place(new TGauge(&form), 8 + captionWidth - 2, 28, 100, 17);
  // A control on another row does not limit a label.
  labelAt(&form, "belowTheGauge", 8, 46, "Plikow w katalogu : Plikow w katalogu :");
  // Fixed width: its own width counts, not the room beside it.
  labelAt(&form, "fixedTooNarrow", 8, 60, "Zawartosc linii :", false, 40);
  labelAt(&form, "fixedWideEnough", 8, 80, "...", false, 481);
  // If it were shown, the gauge at 20 would leave it only 12 pixels; hidden controls are not
  // reported.
  labelAt(&form, "hidden", 8, 100, "Plikow w katalogu :", true)->hide();
  place(new TGauge(&form), 20, 100, 10, 10);
  // Inside a panel the panel's right edge ends the room.
  auto* panel = new TPanel(&form);
  place(panel, 150, 120, 100, 60);
  // The label starts 8 pixels into a panel 100 wide, which leaves 92.
  labelAt(panel, "pastThePanel", 8, 8, "Program odnajduje w wybranym katalogu pliki");

  auto* roomyButton = new TBitBtn(&form);
  roomyButton->setObjectName("roomyButton");
  roomyButton->setKind(TBitBtnKind::bkHelp);
  roomyButton->setCaption("&O mnie");
  place(roomyButton, 8, 160, 75, 25);
  auto* crampedButton = new TBitBtn(&form);
  crampedButton->setObjectName("crampedButton");
  crampedButton->setKind(TBitBtnKind::bkCancel);
  crampedButton->setCaption("Koniec &programu");
  place(crampedButton, 100, 160, 75, 25);

  const auto overflows = textOverflows(form);
  EXPECT_EQ(namesOf(overflows), (std::vector<std::string>{"runsIntoGauge", "fixedTooNarrow",
                                                          "pastThePanel", "crampedButton"}));
  // Stops the test before the indexing below could run past the end.
  ASSERT_EQ(overflows.size(), 4u);
  EXPECT_EQ(overflows[0].needed, captionWidth);
  EXPECT_EQ(overflows[0].available, captionWidth - 2);
  EXPECT_EQ(overflows[1].available, 40);
  EXPECT_EQ(overflows[2].available, 92);
  // The ampersand only marks the shortcut letter, so the reported text leaves it out.
  EXPECT_EQ(overflows[3].text, "Koniec programu");
  EXPECT_EQ(overflows[3].available, 75);
}

}  // namespace
}  // namespace toolkit

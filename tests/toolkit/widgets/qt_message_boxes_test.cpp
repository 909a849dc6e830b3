/*
 * Checks that QtMessageBoxes turns flags into buttons and an icon, and the user's answer into a
 * result code. A message box blocks until it is answered, so answerNextBox() must be called first:
 * it leaves a handler that records the box once it is shown and then presses a button from inside
 * the blocking call. The test reads the record after the call has returned. The last test covers
 * ScriptedMessageBoxes, which answers without showing a box.
 */
#include "toolkit/widgets/qt_message_boxes.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "testing/core/scripted_message_boxes.h"
#include "testing/widgets/modal_driver.h"

namespace toolkit {
namespace {

enum class Press { Enter, Escape, CloseBox, Yes, No, Ok };

// Yes, No and Ok need a box that has that button, since QMessageBox::button() returns null for a
// missing one. Enter, Escape and CloseBox work on any box.
void press(QMessageBox& box, Press how) {
  switch (how) {
    case Press::Enter:
      QTest::keyClick(&box, Qt::Key_Return);
      break;
    case Press::Escape:
      QTest::keyClick(&box, Qt::Key_Escape);
      break;
    case Press::CloseBox:
      box.close();
      break;
    case Press::Yes:
      box.button(QMessageBox::Yes)->click();
      break;
    case Press::No:
      box.button(QMessageBox::No)->click();
      break;
    case Press::Ok:
      box.button(QMessageBox::Ok)->click();
      break;
  }
}

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  bool applicationModal = false;
};

// Arranges for the next box to be recorded and answered by `how`.
SeenBox* answerNextBox(Press how) {
  static SeenBox seen;
  // The record is static and shared by all calls, so it is cleared here. A pointer from an earlier
  // call then shows the new box.
  seen = {};
  whenModalShown([how](QWidget& modal) {
    auto* box = qobject_cast<QMessageBox*>(&modal);
    ASSERT_NE(box, nullptr);
    // The values are copied before the press, as the box may be gone once it has been answered.
    seen = {box->windowTitle(), box->text(), box->icon(), box->standardButtons(),
            box->windowModality() == Qt::ApplicationModal};
    press(*box, how);
  });
  return &seen;
}

struct FlagsCase {
  int flags;
  QMessageBox::StandardButtons buttons;
  QMessageBox::Icon icon;
  Press press;
  int result;
};

TEST(QtMessageBoxes, FlagsChooseButtonsAndIconAndTheAnswerIsThePressedButton) {
  // The flag 4 asks for Yes and No instead of Ok, and the rest chooses the icon: 36 is 4 + 32, a
  // question with Yes and No. Esc and the close box give Ok on a box with only that button.
  const FlagsCase cases[] = {
      {0, QMessageBox::Ok, QMessageBox::NoIcon, Press::Enter, kResultOk},
      {4, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon, Press::Yes, kResultYes},
      {4, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon, Press::No, kResultNo},
      {16, QMessageBox::Ok, QMessageBox::Critical, Press::Ok, kResultOk},
      // Without a button to press, Esc and the close box leave a Yes/No box
      // unanswered, which callers may tell from No.
      {36, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, Press::Escape, kResultCancel},
      {4, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoIcon, Press::CloseBox, kResultCancel},
      {36, QMessageBox::Yes | QMessageBox::No, QMessageBox::Question, Press::Yes, kResultYes},
      {48, QMessageBox::Ok, QMessageBox::Warning, Press::Escape, kResultOk},
      {0, QMessageBox::Ok, QMessageBox::NoIcon, Press::CloseBox, kResultOk},
  };
  QtMessageBoxes boxes("Quillet");
  for (const FlagsCase& c : cases) {
    SCOPED_TRACE(c.flags);
    const SeenBox* seen = answerNextBox(c.press);
    EXPECT_EQ(boxes.messageBox(" Znalezc nastepne ?", " Znaleziono", c.flags), c.result);
    EXPECT_EQ(seen->title, " Znaleziono");
    EXPECT_EQ(seen->text, " Znalezc nastepne ?");
    EXPECT_EQ(seen->buttons, c.buttons);
    EXPECT_EQ(seen->icon, c.icon);
    EXPECT_TRUE(seen->applicationModal);
  }
}

TEST(QtMessageBoxes, TextAndCaptionBytesAreShownAsDisplayText) {
  QtMessageBoxes boxes("Vesmor");
  const SeenBox* seen = answerNextBox(Press::Enter);
  // The caption looks like markup but must appear letter for letter.
  boxes.messageBox("Cannot open file \"\xb9.txt\"", "<b>x</b>", 0);  // Windows-1250 a-ogonek
  EXPECT_EQ(seen->text, QString::fromUtf8("Cannot open file \"\xc4\x85.txt\""));
  EXPECT_EQ(seen->title, "<b>x</b>");
}

TEST(QtMessageBoxes, InformationBoxHasTitleNoIconOneOkAndClosesByEnterOrEsc) {
  QtMessageBoxes boxes("Quillet");
  // Both ways of closing are tried, as the box returns nothing that would tell them apart.
  for (Press how : {Press::Enter, Press::Escape}) {
    const SeenBox* seen = answerNextBox(how);
    boxes.informationBox(" Znaleziono : AB");
    EXPECT_EQ(seen->title, "Quillet");
    EXPECT_EQ(seen->text, " Znaleziono : AB");
    EXPECT_EQ(seen->icon, QMessageBox::NoIcon);
    EXPECT_EQ(seen->buttons, QMessageBox::Ok);
    EXPECT_TRUE(seen->applicationModal);
  }
}

TEST(ScriptedMessageBoxes, RecordsCallsAndAnswersFromTheQueueThenByDefault) {
  ScriptedMessageBoxes boxes;
  // Only one answer is queued. The second call gets the default No for a Yes/No box, and the third
  // gets Ok, the only button that its flags allow.
  boxes.answer(kResultYes);
  EXPECT_EQ(boxes.messageBox("a", "b", 36), kResultYes);
  EXPECT_EQ(boxes.messageBox("c", "d", 36), kResultNo);
  EXPECT_EQ(boxes.messageBox("e", "f", 48), kResultOk);
  boxes.informationBox("g");
  using Call = ScriptedMessageBoxes::Call;
  using Kind = ScriptedMessageBoxes::Kind;
  // Calls are kept in order, and an information box is recorded with an empty caption and flags of
  // 0.
  EXPECT_EQ(boxes.calls(), (std::vector<Call>{{Kind::Message, "a", "b", 36},
                                              {Kind::Message, "c", "d", 36},
                                              {Kind::Message, "e", "f", 48},
                                              {Kind::Information, "g", "", 0}}));
  EXPECT_EQ(boxes.unusedAnswers(), 0u);
}

}  // namespace
}  // namespace toolkit

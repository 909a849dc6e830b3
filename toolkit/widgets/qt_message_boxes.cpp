#include "toolkit/widgets/qt_message_boxes.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QDialogButtonBox>
#include <QKeyEvent>
#include <QLayout>
#include <QMessageBox>
#include <utility>

#include "toolkit/core/display_text.h"
#include "toolkit/widgets/caption_width.h"

namespace toolkit {
namespace {

constexpr int kResultRetry = 4;

struct ButtonSet {
  QMessageBox::StandardButtons buttons;
  int closedResult;  // what closing the box without a button answers
  // Esc and the close box dismiss the box without an answer: it has no
  // button they could press.
  bool dismissible = false;
};

ButtonSet buttonsFor(int flags) {
  switch (flags & 0x0F) {
    case 1:
      return {QMessageBox::Ok | QMessageBox::Cancel, kResultCancel};
    case 3:
      return {QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, kResultCancel};
    case 4:
      return {QMessageBox::Yes | QMessageBox::No, kResultCancel, true};
    case 5:
      return {QMessageBox::Retry | QMessageBox::Cancel, kResultCancel};
    default:
      return {QMessageBox::Ok, kResultOk};
  }
}

// Qt presses a Yes/No box's No button on Esc and on its close box, so that
// the caller could not tell them from No; this box closes without an answer
// instead when asked to.
class AnsweredBox final : public QMessageBox {
 public:
  AnsweredBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons,
              bool dismissible)
      : QMessageBox(icon, title, text, buttons), dismissible_(dismissible) {}

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (dismissible_ && event->matches(QKeySequence::Cancel)) {
      reject();
      return;
    }
    QMessageBox::keyPressEvent(event);
  }
  void closeEvent(QCloseEvent* event) override {
    if (dismissible_) {
      reject();
      event->accept();
      return;
    }
    QMessageBox::closeEvent(event);
  }

 private:
  const bool dismissible_;
};

QMessageBox::Icon iconFor(int flags) {
  switch (flags & 0xF0) {
    case 0x10:
      return QMessageBox::Critical;
    case 0x20:
      return QMessageBox::Question;
    case 0x30:
      return QMessageBox::Warning;
    case 0x40:
      return QMessageBox::Information;
    default:
      return QMessageBox::NoIcon;
  }
}

int resultOf(QMessageBox::StandardButton button, int closedResult) {
  switch (button) {
    case QMessageBox::Ok:
      return kResultOk;
    case QMessageBox::Cancel:
      return kResultCancel;
    case QMessageBox::Retry:
      return kResultRetry;
    case QMessageBox::Yes:
      return kResultYes;
    case QMessageBox::No:
      return kResultNo;
    default:
      return closedResult;
  }
}

// What every box shares: plain text, modal for the whole program, buttons
// without icons, and room for the whole caption in the title bar.
void prepare(QMessageBox& box) {
  box.setTextFormat(Qt::PlainText);
  box.setWindowModality(Qt::ApplicationModal);
  for (QAbstractButton* button : box.buttons()) button->setIcon({});
  // The box sizes itself to its content; its buttons' row spans it whole.
  if (auto* buttonRow = box.findChild<QDialogButtonBox*>()) {
    const QMargins margins = box.layout()->contentsMargins();
    buttonRow->setMinimumWidth(widthForCaption(box.windowTitle()) - margins.left() -
                               margins.right());
  }
}

}  // namespace

QtMessageBoxes::QtMessageBoxes(std::string informationCaption)
    : informationCaption_(std::move(informationCaption)) {}

int QtMessageBoxes::messageBox(const std::string& text, const std::string& caption, int flags) {
  const ButtonSet set = buttonsFor(flags);
  AnsweredBox box(iconFor(flags), displayText(caption), displayText(text), set.buttons,
                  set.dismissible);
  prepare(box);
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  return clicked ? resultOf(box.standardButton(clicked), set.closedResult) : set.closedResult;
}

void QtMessageBoxes::informationBox(const std::string& text) {
  QMessageBox box(QMessageBox::NoIcon, displayText(informationCaption_), displayText(text),
                  QMessageBox::Ok);
  prepare(box);
  box.setEscapeButton(QMessageBox::Ok);
  box.setDefaultButton(QMessageBox::Ok);
  box.exec();
}

}  // namespace toolkit

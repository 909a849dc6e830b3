/*
 * Gives QDialog a fixed size, its own modal results and its own handling of Esc. Both ways of
 * showing it, show() and showModal(), pass through setVisible(), and closing it passes through
 * reject().
 */
#include "toolkit/widgets/dialog.h"

#include <QKeyEvent>
#include <QPushButton>

#include "toolkit/core/display_text.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {

TDialog::TDialog(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  prepareWindow(*this);
}

void TDialog::setCaption(std::string_view caption) { setWindowTitle(displayText(caption)); }

void TDialog::setClientSize(int width, int height) { setFixedSize(width, height); }

void TDialog::setDefaultButton(QPushButton* button) { button->setDefault(true); }

int TDialog::showModal() { return exec(); }

void TDialog::setVisible(bool visible) {
  // Centres at the first showing only, so a dialog shown again stays where the user moved it.
  if (visible && !shownBefore_) {
    shownBefore_ = true;
    centreOnPrimaryScreen(*this);
  }
  QDialog::setVisible(visible);
}

// QDialog's own version would end with 0, which is mrNone here.
void TDialog::reject() { done(mrCancel); }

void TDialog::keyPressEvent(QKeyEvent* event) {
  // Esc must not reach QDialog, which would call reject() and close the dialog even without a
  // cancel button.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    pressIfAvailable(cancelButton_);
    return;  // no cancel button: Esc does nothing
  }
  QDialog::keyPressEvent(event);
}

}  // namespace toolkit

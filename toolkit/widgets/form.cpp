/*
 * Sets up a top-level window that centres itself once and turns Esc into a click on its cancel
 * button.
 */
#include "toolkit/widgets/form.h"

#include <QAbstractButton>
#include <QKeyEvent>

#include "toolkit/core/display_text.h"
#include "toolkit/widgets/window_layout.h"

namespace toolkit {

bool pressIfAvailable(QAbstractButton* button) {
  if (!button || !button->isVisible() || !button->isEnabled()) return false;
  button->click();
  return true;
}

TForm::TForm(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
  prepareWindow(*this);
}

void TForm::setCaption(std::string_view caption) { setWindowTitle(displayText(caption)); }

void TForm::setClientSize(int width, int height) { resize(width, height); }

void TForm::setVisible(bool visible) {
  if (visible && !shownBefore_) {
    shownBefore_ = true;
    // Centring comes before the window is shown, so it doesn't appear elsewhere first; later
    // showings keep the position it has by then.
    centreOnPrimaryScreen(*this);
  }
  QWidget::setVisible(visible);
}

void TForm::keyPressEvent(QKeyEvent* event) {
  // Esc with a modifier, or with a cancel button that is missing, hidden or disabled, goes on to
  // QWidget.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier &&
      pressIfAvailable(cancelButton_)) {
    return;
  }
  QWidget::keyPressEvent(event);
}

}  // namespace toolkit

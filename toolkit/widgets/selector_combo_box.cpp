/*
 * Lets the wheel through only with the focus; an ignored event goes on to the parent widget.
 */
#include "toolkit/widgets/selector_combo_box.h"

#include <QWheelEvent>

namespace toolkit {

SelectorComboBox::SelectorComboBox(QWidget* parent) : QComboBox(parent) {
  // WheelFocus would let the wheel take the focus first and so pass the check in wheelEvent().
  setFocusPolicy(Qt::StrongFocus);
}

void SelectorComboBox::wheelEvent(QWheelEvent* event) {
  if (hasFocus()) {
    QComboBox::wheelEvent(event);
  } else {
    event->ignore();
  }
}

}  // namespace toolkit

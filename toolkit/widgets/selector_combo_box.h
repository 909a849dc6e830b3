#pragma once

#include <QComboBox>

namespace toolkit {

// A drop-down selector (filter, drive) that the mouse wheel changes only
// while it has the focus: a wheel turned over it on the way elsewhere must
// not change what the program works on. Unfocused, it passes the wheel on to
// what lies beneath, and the wheel does not give it the focus.
class SelectorComboBox : public QComboBox {
  Q_OBJECT

 public:
  explicit SelectorComboBox(QWidget* parent = nullptr);

 protected:
  void wheelEvent(QWheelEvent* event) override;
};

}  // namespace toolkit

#pragma once

#include <QWidget>
#include <string_view>

class QAbstractButton;

namespace toolkit {

// A main window: caption, close box only (no minimise or maximise box), the
// program font, the button-face colour, controls at fixed pixel positions
// (see place()). Centred on the primary screen when first shown. Esc presses
// its cancel button, when it has one.
class TForm : public QWidget {
 public:
  explicit TForm(QWidget* parent = nullptr);

  void setCaption(std::string_view caption);
  // The size of the area inside the frame; the window stays resizable.
  void setClientSize(int width, int height);
  // The button Esc presses (nullptr: none).
  void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }
  QAbstractButton* cancelButton() const { return cancelButton_; }

  void setVisible(bool visible) override;

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QAbstractButton* cancelButton_ = nullptr;
  bool shownBefore_ = false;
};

// Presses the button as Esc or Enter would: only when it is visible and
// enabled. Returns whether it was pressed.
bool pressIfAvailable(QAbstractButton* button);

}  // namespace toolkit

#pragma once

#include <QDialog>
#include <string_view>

class QAbstractButton;
class QPushButton;

namespace toolkit {

// Modal results, numbered as the desktop platform numbers them.
enum ModalResult : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

// A dialog (the About boxes): fixed size, caption and close box only, the
// program font and button-face colour, centred on the primary screen when
// first shown. Enter presses its default button. Esc presses its cancel
// button and does nothing when it has none. Closing it (close box or
// close()) ends a modal showing with mrCancel. It is hidden, never freed,
// when it closes, and can be shown again.
class TDialog : public QDialog {
 public:
  explicit TDialog(QWidget* parent = nullptr);

  void setCaption(std::string_view caption);
  // The fixed size of the area inside the frame.
  void setClientSize(int width, int height);
  void setDefaultButton(QPushButton* button);
  void setCancelButton(QAbstractButton* button) { cancelButton_ = button; }

  // Shows the dialog modally and returns its modal result when it closes.
  int showModal();
  // Ends a modal showing with the given result.
  void setModalResult(int result) { done(result); }

  void setVisible(bool visible) override;
  void reject() override;  // the close box: ends with mrCancel

 protected:
  void keyPressEvent(QKeyEvent* event) override;

 private:
  QAbstractButton* cancelButton_ = nullptr;
  bool shownBefore_ = false;
};

}  // namespace toolkit

#pragma once

#include <QPixmap>
#include <QWidget>

namespace toolkit {

// A picture. Stretched, it fills the whole control; otherwise it is drawn at
// its own size from the top-left corner.
class TImage : public QWidget {
 public:
  explicit TImage(QWidget* parent = nullptr);

  void setPicture(const QPixmap& picture);
  const QPixmap& picture() const { return picture_; }
  void setStretch(bool stretch);
  bool stretch() const { return stretch_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QPixmap picture_;
  bool stretch_ = false;
};

}  // namespace toolkit

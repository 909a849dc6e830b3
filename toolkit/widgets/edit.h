#pragma once

#include <QLineEdit>
#include <string>
#include <string_view>

namespace toolkit {

// A one-line text field. Its text as bytes is the UTF-8 encoding of what the
// user typed; bytes set from code are shown through displayText().
class TEdit : public QLineEdit {
 public:
  explicit TEdit(QWidget* parent = nullptr);

  std::string textBytes() const;
  void setTextBytes(std::string_view bytes);
};

}  // namespace toolkit

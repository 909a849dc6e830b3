#pragma once

#include <QLabel>
#include <QRect>
#include <string>
#include <string_view>

namespace toolkit {

// A one-line caption. Auto-sized (the default), it takes the width of its
// text in its own font, keeping its height, whenever its caption or font
// changes and whenever it is resized while shown (a hidden label placed
// after its caption is set keeps the placed width until it is shown, so
// place it first). Otherwise its width stays and longer text is cut off. The
// text is shown as it stands: no word wrap, no markup, no access keys. The
// line is drawn from the top, or centred when the label is lower than its
// font's line, so that descenders and accents stay inside.
class TLabel : public QLabel {
 public:
  explicit TLabel(QWidget* parent = nullptr);

  // The caption as bytes, shown through displayText().
  void setCaption(std::string_view bytes);
  // The caption as a path's bytes, shown through displayPath().
  void setPathCaption(std::string_view bytes);
  const std::string& caption() const { return caption_; }

  void setAutoSize(bool autoSize);
  bool autoSize() const { return autoSize_; }

  // The width the caption needs in the label's font.
  int textWidth() const;

 protected:
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void fitToText();
  void fitLineInHeight();

  std::string caption_;
  bool autoSize_ = true;
};

// A label of a window's stored layout (see makeControl), placed before its
// caption is set, so that it sizes itself to the caption.
TLabel* makeLabel(QWidget* parent, const char* name, QRect bounds, std::string_view caption);

}  // namespace toolkit

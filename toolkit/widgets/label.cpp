#include "label.h"

#include <QEvent>
#include <QFontMetrics>

#include "display_text.h"

namespace toolkit {

TLabel::TLabel(QWidget* parent) : QLabel(parent) {
  setTextFormat(Qt::PlainText);
  setWordWrap(false);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  setMargin(0);
  setIndent(0);
}

void TLabel::setCaption(std::string_view bytes) {
  caption_ = bytes;
  setText(displayText(bytes));
  fitToText();
}

void TLabel::setAutoSize(bool autoSize) {
  autoSize_ = autoSize;
  fitToText();
}

int TLabel::textWidth() const { return QFontMetrics(font()).horizontalAdvance(text()); }

void TLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if (event->type() == QEvent::FontChange) fitToText();
}

void TLabel::resizeEvent(QResizeEvent* event) {
  QLabel::resizeEvent(event);
  fitToText();
}

void TLabel::fitToText() {
  if (autoSize_ && width() != textWidth()) resize(textWidth(), height());
}

}  // namespace toolkit

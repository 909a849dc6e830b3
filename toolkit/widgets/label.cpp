#include "toolkit/widgets/label.h"

#include <QEvent>
#include <QFontMetrics>

#include "toolkit/core/display_text.h"
#include "toolkit/widgets/window_layout.h"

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

void TLabel::setPathCaption(std::string_view bytes) {
  caption_ = bytes;
  setText(displayPath(bytes));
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
  fitLineInHeight();
}

void TLabel::fitLineInHeight() {
  // The stored 13-pixel labels are lower than the program font's line (16
  // pixels, most of it room above the capitals): centred, the line keeps its
  // descenders and its accents inside the label.
  const bool lowerThanLine = height() < QFontMetrics(font()).height();
  const Qt::Alignment wanted = Qt::AlignLeft | (lowerThanLine ? Qt::AlignVCenter : Qt::AlignTop);
  if (alignment() != wanted) setAlignment(wanted);
}

TLabel* makeLabel(QWidget* parent, const char* name, QRect bounds, std::string_view caption) {
  auto* label = makeControl<TLabel>(parent, name, bounds);
  label->setCaption(caption);
  return label;
}

}  // namespace toolkit

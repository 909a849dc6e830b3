#include "memo.h"

#include <QTextDocument>
#include <cmath>

#include "display_text.h"

namespace toolkit {
namespace {

constexpr qreal kTextMargin = 2;

}  // namespace

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent) {
  setReadOnly(true);
  setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
  setUndoRedoEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  document()->setDocumentMargin(kTextMargin);
  setWordWrap(true);
}

void TMemo::setWordWrap(bool wrap) {
  wordWrap_ = wrap;
  setLineWrapMode(wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  const Qt::ScrollBarPolicy bars = wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAlwaysOn;
  setHorizontalScrollBarPolicy(bars);
  setVerticalScrollBarPolicy(bars);
}

void TMemo::setText(std::string_view bytes) {
  QString text = displayText(bytes);
  text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  setPlainText(text);
}

void TMemo::setLines(const std::vector<std::string>& lines) {
  std::string joined;
  std::size_t size = 0;
  for (const auto& line : lines) size += line.size() + 1;
  joined.reserve(size);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  setPlainText(displayText(joined));
}

int TMemo::wrapWidth() const {
  return contentsRect().width() - static_cast<int>(std::ceil(2 * document()->documentMargin()));
}

}  // namespace toolkit

#include "memo.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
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
  bytes_.assign(bytes);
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
  bytes_ = std::move(joined);
}

void TMemo::clear() {
  bytes_.clear();
  QPlainTextEdit::clear();
}

void TMemo::selectLineBytes(std::size_t line, std::size_t firstByte, std::size_t endByte) {
  const std::string_view bytes = bytes_;
  std::size_t start = 0;
  for (std::size_t i = 0; i < line; ++i) {
    const std::size_t lineBreak = bytes.find_first_of("\r\n", start);
    if (lineBreak == std::string_view::npos) return;
    start = lineBreak + (bytes.substr(lineBreak, 2) == "\r\n" ? 2 : 1);
  }
  const std::string_view lineBytes =
      bytes.substr(start, std::min(bytes.find_first_of("\r\n", start), bytes.size()) - start);
  std::size_t first = std::min(firstByte, lineBytes.size());
  std::size_t end = std::clamp(endByte, first, lineBytes.size());
  const CodePage codePage = codePageOf(lineBytes);
  if (codePage == CodePage::kUtf8) {
    const auto continues = [&](std::size_t at) {
      return (static_cast<unsigned char>(lineBytes[at]) & 0xC0) == 0x80;
    };
    while (first > 0 && first < lineBytes.size() && continues(first)) --first;
    while (end < lineBytes.size() && continues(end)) ++end;
  }
  const QTextBlock block = document()->findBlockByNumber(static_cast<int>(line));
  if (!block.isValid()) return;
  const int lastColumn = block.length() - 1;
  const auto column = [&](std::size_t byte) {
    return std::min(static_cast<int>(decodedIn(codePage, lineBytes.substr(0, byte)).size()),
                    lastColumn);
  };
  QTextCursor cursor(block);
  cursor.setPosition(block.position() + column(end));
  // The cursor stands at the start, so that showing it shows the start.
  cursor.setPosition(block.position() + column(first), QTextCursor::KeepAnchor);
  setTextCursor(cursor);
  ensureCursorVisible();
}

QString TMemo::selectedText() const {
  QString text = textCursor().selectedText();
  text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
  return text;
}

bool TMemo::isSelectionOnScreen() const {
  const QTextCursor selection = textCursor();
  if (!selection.hasSelection()) return false;
  QTextCursor start(document());
  start.setPosition(selection.selectionStart());
  return viewport()->rect().contains(cursorRect(start).center());
}

int TMemo::wrapWidth() const {
  return contentsRect().width() - static_cast<int>(std::ceil(2 * document()->documentMargin()));
}

}  // namespace toolkit

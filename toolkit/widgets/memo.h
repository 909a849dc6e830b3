#pragma once

#include <QPlainTextEdit>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// A read-only multi-line text view. With word wrap (the default) it wraps
// long lines at its width and shows no scroll bars; without, it never wraps
// and shows both scroll bars. clear() empties it. It only shows text: the
// line model that the programs work on lives with them.
class TMemo : public QPlainTextEdit {
 public:
  explicit TMemo(QWidget* parent = nullptr);

  void setWordWrap(bool wrap);
  bool wordWrap() const { return wordWrap_; }

  // Shows the bytes (through displayText()); CR LF, lone CR and lone LF each
  // break a line. Replaces the whole content at once.
  void setText(std::string_view bytes);
  // Shows the lines, one per line.
  void setLines(const std::vector<std::string>& lines);
  // Empties the view.
  void clear();

  // Selects the bytes [firstByte, endByte) of the text's own line `line`
  // (0-based, lines as setText splits them; offsets within that line's
  // bytes, snapped outward to whole decoded characters) and scrolls so the
  // selection's start is on screen, horizontally too.
  void selectLineBytes(std::size_t line, std::size_t firstByte, std::size_t endByte);
  // The selected text as shown (decoded), lines joined by "\n"; empty when
  // nothing is selected.
  QString selectedText() const;
  // Whether the selection's start is inside the visible area.
  bool isSelectionOnScreen() const;

  // How many pixels of text fit on one line when wrapping: the width inside
  // the frame less the text's margins. A line wraps when its advance in
  // fractional pixels (QFontMetricsF) is greater; it breaks after the last
  // blank that fits, or anywhere in a word longer than a line.
  int wrapWidth() const;

 private:
  bool wordWrap_ = true;
  // The bytes shown, kept to find a line's bytes and their characters.
  std::string bytes_;
};

}  // namespace toolkit

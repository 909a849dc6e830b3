#pragma once

#include <QPlainTextEdit>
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

  // How many pixels of text fit on one line when wrapping: the width inside
  // the frame less the text's margins. A line wraps when its advance in
  // fractional pixels (QFontMetricsF) is greater; it breaks after the last
  // blank that fits, or anywhere in a word longer than a line.
  int wrapWidth() const;

 private:
  bool wordWrap_ = true;
};

}  // namespace toolkit

#pragma once

#include <cstddef>
#include <string>

namespace quillet {

// What the view preparation and the searches' dialogue show in Quillet's
// main window: its view of the text, the labels of a hit, the gauge and the
// focus. The window binds them to its controls; tests record them. Texts are
// bytes.
class SearchDisplay {
 public:
  virtual ~SearchDisplay() = default;

  // The view shows the text's current state now.
  virtual void showView() = 0;
  // The view shows the text's current state with the bytes [firstByte,
  // endByte) of its line `line` selected and on screen: where a hit is.
  virtual void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) = 0;

  // The line a hit lies in, and the file being searched, as shown beside
  // the view ("" clears them).
  virtual void showHitLine(const std::string& text) = 0;
  virtual void showSearchedFile(const std::string& text) = 0;

  // The progress: a value outside 0..max is clamped into it.
  virtual void setProgressMax(int value) = 0;
  virtual void setProgress(int value) = 0;

  // Moves the focus to the field the expression is typed into.
  virtual void focusExpression() = 0;
};

}  // namespace quillet

#pragma once

#include <cstddef>
#include <string>

#include "quillet/core/text_view.h"
#include "toolkit/core/message_boxes.h"

namespace quillet {

// What the view preparation and the searches need of Quillet's main window:
// the text view, the boxes, the line of a hit and the file being searched,
// the progress, the expression and the list of files. The window's adapter
// binds each to its controls; tests and the benchmark keep them without a
// window. Texts are bytes.
class SearchOperations {
 public:
  virtual ~SearchOperations() = default;

  // The text the window's view shows; TextView::revision() tells the window
  // when its picture is out of date (at the latest before a box comes up).
  virtual TextView& textView() = 0;

  virtual toolkit::MessageBoxes& boxes() = 0;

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

  // The field the expression is typed into.
  virtual void focusExpression() = 0;
  virtual std::string expressionText() = 0;

  // The listed names (bare, without the folder), in the list's order.
  virtual int listedFileCount() = 0;
  // Throws toolkit::Error when index is not below listedFileCount().
  virtual std::string listedFile(int index) = 0;
  // The folder, a separator and the focused name; empty when the focused
  // item is not selected or the list is empty.
  virtual std::string selectedFilePath() = 0;
};

}  // namespace quillet

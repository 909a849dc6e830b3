#pragma once

#include <QString>
#include <vector>

class QWidget;

namespace toolkit {

// A caption wider than the room the layout gives it.
struct TextOverflow {
  QString control;  // the control's object name (its class name when unnamed)
  QString text;     // the caption as shown
  int needed;       // pixels the caption takes in the control's font
  int available;    // pixels the layout gives it
};

// Every label and push button of the window (or of any widget tree) whose
// caption does not fit. Explicitly hidden controls are skipped.
// - An auto-size TLabel may grow to the right up to the nearest sibling that
//   starts to its right on the same row (overlapping it vertically), or up
//   to its parent's right edge.
// - Any other label has its own width.
// - A button needs its caption (without the access-key mark), its glyph
//   with the spacing beside it, and the style's margins and frame.
std::vector<TextOverflow> textOverflows(const QWidget& window);

}  // namespace toolkit

#pragma once

#include <cstddef>
#include <string>

#include "quillet/core/text_view.h"
#include "toolkit/core/message_boxes.h"

namespace quillet {

// What the view preparation and the searches need of Quillet's main window.
// The window implements each by forwarding to its controls; tests and the
// benchmark implement them without a window. Texts are bytes.
class MainWindowOperations {
 public:
  virtual ~MainWindowOperations() = default;

  // Memo1's text. The window shows it; TextView::revision() tells it when
  // its picture is out of date (at the latest before a box comes up).
  virtual TextView& memo1() = 0;

  virtual toolkit::MessageBoxes& boxes() = 0;

  // Memo1 shows the view's current text now.
  virtual void showView() = 0;
  // Memo1 shows the view's current text with the bytes [firstByte, endByte)
  // of its line `line` selected and on screen: where a hit is.
  virtual void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) = 0;

  virtual void setLabel4Caption(const std::string& text) = 0;
  virtual void setLabel6Caption(const std::string& text) = 0;

  // Gauge1: a progress outside MinValue..MaxValue is clamped into it.
  virtual void setGaugeMaxValue(int value) = 0;
  virtual void setGaugeProgress(int value) = 0;

  virtual void focusEdit1() = 0;
  virtual std::string edit1Text() = 0;

  // FileListBox1's listed names (bare, without the folder), in its order.
  virtual int fileListCount() = 0;
  // Throws toolkit::Error when index is not below fileListCount().
  virtual std::string fileListItem(int index) = 0;
  // The folder, a separator and the focused name; empty when the focused
  // item is not selected or the list is empty.
  virtual std::string fileListCurrentPath() = 0;
};

}  // namespace quillet

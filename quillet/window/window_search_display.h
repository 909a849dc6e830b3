#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "quillet/core/search_display.h"
#include "quillet/core/text_view.h"
#include "toolkit/core/message_boxes.h"

namespace toolkit {
class TEdit;
class TGauge;
class TLabel;
class TMemo;
}  // namespace toolkit

namespace quillet {

// What the view preparation and the searches show on the main window's
// controls. The text lives here and the view control shows the same bytes,
// when the work asks (a hit, the view ready, a box coming up) and before
// repaints while work runs. Labels and the gauge change at once and are
// repainted with the window.
class WindowSearchDisplay final : public SearchDisplay {
 public:
  // The controls: the text's view, the labels of a hit's line and of the
  // file being searched, the gauge and the expression's field.
  WindowSearchDisplay(toolkit::TMemo& view, toolkit::TLabel& hitLine, toolkit::TLabel& searchedFile,
                      toolkit::TGauge& gauge, toolkit::TEdit& expression)
      : view_(view),
        hitLine_(hitLine),
        searchedFile_(searchedFile),
        gauge_(gauge),
        expression_(expression) {}

  // The text Memo1 shows.
  TextView& text() { return text_; }
  // The program's boxes, shown only once the view shows the text's current
  // state, so that a box never asks about a text the window does not show.
  toolkit::MessageBoxes& boxes() { return boxes_; }

  // Brings the view's picture up to the text when the text has changed.
  // While work runs, a long text is preceded by a repaint with the view empty.
  void refreshView();
  // Runs before each repaint while work runs (the busy scope keeps repaints
  // to a small share of the work's time): the view follows the text; a long
  // text leaves it empty.
  void followView();

  void showView() override;
  void showHit(std::size_t line, std::size_t firstByte, std::size_t endByte) override;
  void showHitLine(const std::string& text) override;
  void showSearchedFile(const std::string& text) override;
  void setProgressMax(int value) override;
  void setProgress(int value) override;
  void focusExpression() override;

 private:
  class CurrentViewBoxes final : public toolkit::MessageBoxes {
   public:
    explicit CurrentViewBoxes(WindowSearchDisplay& display) : display_(display) {}
    int messageBox(const std::string& text, const std::string& caption, int flags) override;
    void informationBox(const std::string& text) override;

   private:
    WindowSearchDisplay& display_;
  };

  // Empties the view once for the text's current state.
  void blankView();

  toolkit::TMemo& view_;
  toolkit::TLabel& hitLine_;
  toolkit::TLabel& searchedFile_;
  toolkit::TGauge& gauge_;
  toolkit::TEdit& expression_;
  TextView text_;
  std::uint64_t shownRevision_ = 0;
  // The text the view was last emptied for, ahead of showing it.
  std::uint64_t blankedRevision_ = 0;
  // Set while the view is shown empty ahead of a long text.
  bool held_ = false;
  CurrentViewBoxes boxes_{*this};
};

}  // namespace quillet

#pragma once

#include <QPushButton>
#include <string_view>

#include "toolkit/widgets/event_handler.h"

namespace toolkit {

// A push button. "&" in the caption marks the access key (Alt with the
// letter presses it). A press by the user (mouse, space, Enter while it has
// the focus, its access key, or Esc/Enter when it is the window's cancel or
// default button) runs onClick guarded; raiseClick() runs it from code,
// unguarded, so that its errors travel to the calling handler.
class TButton : public QPushButton {
 public:
  explicit TButton(QWidget* parent = nullptr);

  void setCaption(std::string_view caption);

  // Runs onClick now, as pressing the button from code.
  void raiseClick();

  EventHandler onClick;
};

}  // namespace toolkit

#include "toolkit/widgets/button.h"

#include "toolkit/core/display_text.h"
#include "toolkit/core/guarded.h"

namespace toolkit {

TButton::TButton(QWidget* parent) : QPushButton(parent) {
  // Enter presses the focused button, in every window.
  setAutoDefault(true);
  connect(this, &QPushButton::clicked, this, [this] { guarded([this] { raiseClick(); }); });
}

void TButton::setCaption(std::string_view caption) { setText(displayText(caption)); }

void TButton::raiseClick() { toolkit::raise(onClick, this); }

}  // namespace toolkit

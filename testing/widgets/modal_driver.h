#pragma once

#include <functional>

class QWidget;

namespace toolkit {

// For tests and scripted runs: once a modal window other than the one active
// now is shown (a message box, an About dialog), runs the action on it from
// inside its modal loop, e.g. to inspect it and press one of its buttons.
// Gives up after ten seconds without a new modal window.
void whenModalShown(std::function<void(QWidget& modal)> action);

}  // namespace toolkit

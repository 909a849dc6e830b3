#include "quillet/core/view_preparation.h"

#include "quillet/core/search_texts.h"
#include "toolkit/core/error.h"

namespace quillet {
namespace {

// False when no file is selected (the path is empty) or it cannot be read.
bool loaded(TextView& view, const std::string& path) {
  if (path.empty()) return false;
  try {
    view.load(path);
  } catch (const toolkit::Error&) {
    return false;
  }
  return true;
}

}  // namespace

void prepareView(const std::string& path, TextView& view, SearchDisplay& display,
                 toolkit::MessageBoxes& boxes) {
  if (!loaded(view, path)) {
    boxes.messageBox(texts::kCannotOpen, texts::kCannotOpenCaption, toolkit::kExclamationIcon);
    return;
  }
  // Upper-cased before anything can show it.
  view.upperCase();
  display.showSearchedFile(path);
  const std::size_t lines = view.count();
  display.setProgressMax(static_cast<int>(lines));
  display.setProgress(0);
  // The gauge is full only once the view shows the upper-cased text.
  display.showView();
  display.setProgress(static_cast<int>(lines));
}

}  // namespace quillet

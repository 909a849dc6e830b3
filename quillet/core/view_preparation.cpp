#include "quillet/core/view_preparation.h"

#include "quillet/core/search_texts.h"
#include "toolkit/core/error.h"

namespace quillet {

void prepareView(SearchOperations& window) {
  try {
    const std::string path = window.selectedFilePath();
    if (path.empty()) throw toolkit::Error("No file selected");
    TextView& view = window.textView();
    view.load(path);
    // Upper-cased before anything can show it.
    view.upperCase();
    window.showSearchedFile(path);
    const std::size_t lines = view.count();
    window.setProgressMax(static_cast<int>(lines));
    window.setProgress(0);
    // The gauge is full only once the view shows the upper-cased text.
    window.showView();
    window.setProgress(static_cast<int>(lines));
  } catch (...) {
    window.boxes().messageBox(texts::kCannotOpen, texts::kCannotOpenCaption,
                              toolkit::kExclamationIcon);
  }
}

}  // namespace quillet

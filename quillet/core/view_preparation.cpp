#include "quillet/core/view_preparation.h"

#include "quillet/core/search_texts.h"
#include "toolkit/core/error.h"

namespace quillet {

void prepareView(MainWindowOperations& window) {
  try {
    const std::string path = window.fileListCurrentPath();
    if (path.empty()) throw toolkit::Error("No file selected");
    TextView& view = window.memo1();
    view.load(path);
    // Upper-cased before anything can show it.
    view.upperCase();
    window.setLabel6Caption(path);
    const std::size_t lines = view.count();
    window.setGaugeMaxValue(static_cast<int>(lines));
    window.setGaugeProgress(0);
    // The gauge is full only once the view shows the upper-cased text.
    window.showView();
    window.setGaugeProgress(static_cast<int>(lines));
  } catch (...) {
    window.boxes().messageBox(texts::kCannotOpen, texts::kCannotOpenCaption,
                              toolkit::kExclamationIcon);
  }
}

}  // namespace quillet

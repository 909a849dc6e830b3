#include "view_preparation.h"

#include "error.h"
#include "search_texts.h"
#include "upper_case.h"

namespace quillet {

void prepareView(MainWindowOperations& window) {
  try {
    const std::string path = window.fileListCurrentPath();
    if (path.empty()) throw toolkit::Error("No file selected");
    TextView& view = window.memo1();
    view.load(path);
    window.setLabel6Caption(path);
    const std::size_t lines = view.count();
    window.setGaugeMaxValue(static_cast<int>(lines));
    // One step more than there are lines: the last visits the position just
    // past the last line, which reads empty.
    for (std::size_t i = 0; i <= lines; ++i) {
      view.put(i, upperCased(view.get(i)));
      window.setGaugeProgress(static_cast<int>(i));
    }
  } catch (...) {
    window.boxes().messageBox(texts::kCannotOpen, texts::kCannotOpenCaption,
                              toolkit::kExclamationIcon);
  }
}

}  // namespace quillet

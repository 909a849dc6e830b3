#include "quillet/core/viewed_file_search.h"

#include <optional>

#include "quillet/core/expression_scan.h"
#include "quillet/core/hit_dialogue.h"
#include "quillet/core/saved_copy.h"
#include "quillet/core/search_texts.h"
#include "quillet/core/upper_case.h"

namespace quillet {
void searchViewedFile(SearchOperations& window, ViewedFileSearchState& state,
                      const std::filesystem::path& outputFolder) {
  try {
    const ExpressionScan scan(upperCased(window.expressionText()));
    const TextView& view = window.textView();
    // The search never changes the view, so the text stays where it is.
    const std::string_view text = view.storedText();
    const std::size_t lines = view.count();
    bool found = false;
    state.scannedLineCounter = 0;
    // The whole text is searched at once, from the first line that holds a
    // character; the lines are then visited one by one for the gauge, and
    // each takes the hits that lie in it.
    bool searched = false;
    std::optional<Occurrence> next;
    // The last visit is the position just past the last line, which reads
    // empty; the gauge moves once per visited line all the same.
    for (std::size_t j = 0; j <= lines; ++j) {
      window.setProgress(state.scannedLineCounter++);
      if (j == lines || view.lineStart(j) == view.lineEnd(j)) continue;
      const std::size_t lineStart = view.lineStart(j);
      if (!searched) {
        next = scan.find(text, lineStart, view.letters());
        searched = true;
      }
      bool stopped = false;
      while (!stopped && next && next->position < view.lineEnd(j)) {
        const Occurrence hit = *next;
        const std::size_t column = hit.position - lineStart;
        window.showHit(j, column, column + hit.length);
        found = true;
        const HitDialogue dialogue{{},
                                   "Znaleniono",
                                   toolkit::kYesNo,
                                   toolkit::kExclamationIcon,
                                   viewedFileCopyName(scan.expression())};
        stopped = askAboutHit(window, dialogue, scan.expression(), view.lineText(j),
                              outputFolder) == AfterHit::kStop;
        if (!stopped) next = scan.find(text, hit.position + hit.length, view.letters());
      }
      if (stopped) break;
    }
    if (!found) {
      window.showHitLine({});
      window.boxes().informationBox(texts::kNotFound + scan.expression());
      window.focusExpression();
    }
  } catch (...) {
    window.boxes().messageBox(" Niedozwolone wyrazenie !", " Error", toolkit::kExclamationIcon);
  }
}

}  // namespace quillet

#include "quillet/core/folder_wide_search.h"

#include <optional>

#include "quillet/core/expression_scan.h"
#include "quillet/core/hit_dialogue.h"
#include "quillet/core/saved_copy.h"
#include "quillet/core/search_texts.h"
#include "quillet/core/upper_case.h"
#include "toolkit/core/error.h"

namespace quillet {
void searchFolder(SearchOperations& window, const std::filesystem::path& outputFolder,
                  const FolderSearchHitObserver& observer) {
  try {
    const int files = window.listedFileCount();
    window.setProgressMax(files);
    bool found = false;
    // An empty list fails here, before anything is searched.
    if (files <= 0) throw toolkit::Error("List index out of bounds (0)");
    window.showSearchedFile(window.listedFile(0));
    std::optional<ExpressionScan> scan;
    TextView& view = window.textView();
    for (int f = 0; f < files; ++f) {
      window.setProgress(f + 1);
      const std::string listedName = window.listedFile(f);
      window.showSearchedFile(listedName);
      std::string expression = upperCased(window.expressionText());
      if (!scan || scan->expression() != expression) scan.emplace(std::move(expression));
      view.load(listedName);
      // Upper-cased as the view shows it; the bytes change only when they
      // are shown or saved, and the search reads them the same either way.
      view.upperCase();
      const std::string_view text = view.storedText();
      for (auto hit = scan->find(text, 0, view.letters()); hit;
           hit = scan->find(text, hit->position + hit->length, view.letters())) {
        const TextLine place = view.lineHolding(hit->position);
        const std::size_t column = hit->position - place.start;
        const std::string line = view.lineText(place);
        if (observer) observer({listedName, place.index, column, line});
        window.showHit(place.index, column, column + hit->length);
        found = true;
        const HitDialogue dialogue{listedName, " Znaleziono wyrazenie",
                                   toolkit::kYesNo | toolkit::kQuestionIcon, toolkit::kOk,
                                   folderWideCopyName(listedName, scan->expression())};
        if (askAboutHit(window, dialogue, scan->expression(), line, outputFolder) ==
            AfterHit::kStop) {
          break;
        }
      }
      window.showHitLine({});
      window.showSearchedFile({});
      view.clear();
      window.focusExpression();
    }
    if (!found) {
      window.boxes().informationBox(texts::kNotFound + scan->expression());
      window.showHitLine({});
      window.showSearchedFile({});
    }
  } catch (...) {
    // The view may keep the file it failed in, loaded by its bare name.
    window.textView().fixSource();
    window.boxes().messageBox(texts::kCannotOpen, texts::kCannotOpenCaption,
                              toolkit::kExclamationIcon);
  }
  window.showHitLine({});
  window.showSearchedFile({});
}

}  // namespace quillet

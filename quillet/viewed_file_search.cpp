/*
 * Searches the text in the view, line by line, for the expression typed in edit1. The expression
 * is upper-cased once and held by an ExpressionScan; the scan hands a hit to reportHit, which
 * shows it, offers to save a copy and returns whether to go on. An exception that escapes from
 * this ends the search with a single error box.
 */
#include "viewed_file_search.h"

#include "expression_scan.h"
#include "saved_copy.h"
#include "search_texts.h"
#include "upper_case.h"

namespace quillet {
namespace {

AfterHit reportHit(MainWindowOperations& window, const ExpressionScan& scan, std::string_view line,
                   const std::filesystem::path& outputFolder, bool& found) {
  toolkit::MessageBoxes& boxes = window.boxes();
  window.setLabel4Caption(std::string(line));
  boxes.informationBox(texts::kFound + scan.expression());
  // Set before the questions, so a search the user stops at its first hit does not end with the
  // not-found box.
  found = true;
  if (boxes.messageBox(texts::kSaveQuestion, "Znaleniono", toolkit::kYesNo) ==
      toolkit::kResultYes) {
    // A failed save is reported here and goes no further; the question about the next hit still
    // follows.
    try {
      saveCopy(window.memo1(), outputFolder, viewedFileCopyName(scan.expression()));
    } catch (...) {
      boxes.messageBox(texts::saveFailed(outputFolder), texts::kSaveFailedCaption,
                       toolkit::kExclamationIcon);
    }
  }
  const int next = boxes.messageBox(texts::kFindNext, texts::kFindNextCaption,
                                    toolkit::kYesNo | toolkit::kQuestionIcon);
  // Anything but Yes stops the search.
  return next == toolkit::kResultYes ? AfterHit::kContinue : AfterHit::kStop;
}

}  // namespace

void searchViewedFile(MainWindowOperations& window, ViewedFileSearchState& state,
                      const std::filesystem::path& outputFolder) {
  try {
    const ExpressionScan scan(upperCased(window.edit1Text()));
    const TextView& view = window.memo1();
    const std::size_t lines = view.count();
    bool found = false;
    state.scannedLineCounter = 0;
    // The last visit is the position just past the last line, which reads
    // empty; the gauge moves once per visited line all the same.
    for (std::size_t j = 0; j <= lines; ++j) {
      const std::string_view line = view.get(j);
      // The gauge gets the value before the increment: three lines give 0, 1, 2, 3 and leave the
      // counter at 4.
      window.setGaugeProgress(state.scannedLineCounter++);
      const AfterHit answer = scan.scanLine(
          line, [&](std::size_t) { return reportHit(window, scan, line, outputFolder, found); });
      if (answer == AfterHit::kStop) break;
    }
    if (!found) {
      window.setLabel4Caption({});
      window.boxes().informationBox(texts::kNotFound + scan.expression());
      window.focusEdit1();
    }
  } catch (...) {
    window.boxes().messageBox(" Niedozwolone wyrazenie !", " Error", toolkit::kExclamationIcon);
  }
}

}  // namespace quillet

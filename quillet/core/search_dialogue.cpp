/*
 * Turns the reports of a running search into what the user sees and is asked. Labels, gauge and
 * view go through the display, messages and questions through the boxes, and the answers to a hit
 * travel back to the search as an AfterHit. Nothing is kept from one call to the next, so the two
 * searches differ here only by kind_.
 */
#include "quillet/core/search_dialogue.h"

#include <utility>

#include "quillet/core/saved_copy.h"
#include "quillet/core/search_texts.h"
#include "toolkit/core/error.h"

namespace quillet {

// Display and boxes are held by reference and must outlive the dialogue.
SearchDialogue::SearchDialogue(SearchKind kind, SearchDisplay& display,
                               toolkit::MessageBoxes& boxes, std::filesystem::path outputFolder)
    : kind_(kind), display_(display), boxes_(boxes), outputFolder_(std::move(outputFolder)) {}

void SearchDialogue::listed(int count, const std::string& first) {
  // The range comes first, since the display clamps later progress values into it.
  display_.setProgressMax(count);
  if (count > 0) display_.showSearchedFile(first);
}

void SearchDialogue::progress(int value) { display_.setProgress(value); }

void SearchDialogue::fileBegun(const std::string& name) { display_.showSearchedFile(name); }

void SearchDialogue::fileDone() {
  emptyLabels();
  display_.focusExpression();
}

AfterHit SearchDialogue::hit(const SearchHit& hit) {
  const bool folderWide = kind_ == SearchKind::kFolderWide;
  display_.showHit(hit.line.index, hit.firstByte, hit.endByte);
  display_.showHitLine(hit.text.lineText(hit.line));
  if (folderWide) display_.showSearchedFile(hit.file);
  boxes_.informationBox(texts::kFound + hit.expression);
  const int save = folderWide
                       ? boxes_.messageBox(texts::kSaveQuestion, " Znaleziono wyrazenie",
                                           toolkit::kYesNo | toolkit::kQuestionIcon)
                       : boxes_.messageBox(texts::kSaveQuestion, "Znaleniono", toolkit::kYesNo);
  // Only a folder-wide Cancel leaves here. In the viewed file it counts as not Yes: nothing is
  // saved and the next question still comes.
  if (endsSearch(save)) return AfterHit::kEndSearch;
  if (save == toolkit::kResultYes) saveCopy(hit);
  const int next = boxes_.messageBox(texts::kFindNext, texts::kFindNextCaption,
                                     toolkit::kYesNo | toolkit::kQuestionIcon);
  if (endsSearch(next)) return AfterHit::kEndSearch;
  // A viewed file's Cancel ends up here and gives kStop, as No does.
  return next == toolkit::kResultYes ? AfterHit::kContinue : AfterHit::kStop;
}

bool SearchDialogue::endsSearch(int answer) const {
  return kind_ == SearchKind::kFolderWide && answer == toolkit::kResultCancel;
}

void SearchDialogue::saveCopy(const SearchHit& hit) {
  const bool folderWide = kind_ == SearchKind::kFolderWide;
  // ABC found in a.txt gives "a.txt - ABC.txt", or "ABC - z pliku.txt" in the viewed file.
  const std::string name = folderWide ? folderWideCopyName(hit.file, hit.expression)
                                      : viewedFileCopyName(hit.expression);
  try {
    // The text's own source goes along as the file never to be written. Without the qualifier the
    // name would find this member instead.
    quillet::saveCopy(hit.text, outputFolder_, name, hit.text.source());
  } catch (const toolkit::Error&) {
    boxes_.messageBox(texts::saveFailed(outputFolder_), texts::kSaveFailedCaption,
                      folderWide ? toolkit::kOk : toolkit::kExclamationIcon);
  }
}

void SearchDialogue::failed(SearchFailure /*failure*/, const std::string& /*file*/) {
  // The viewed file's search fails only on an empty expression; the
  // folder-wide one reports every failure as a file it could not open.
  if (kind_ == SearchKind::kViewedFile) {
    boxes_.messageBox(" Niedozwolone wyrazenie !", " Error", toolkit::kExclamationIcon);
    return;
  }
  boxes_.messageBox(texts::kCannotOpen, texts::kCannotOpenCaption, toolkit::kExclamationIcon);
  emptyLabels();
}

void SearchDialogue::ended(const std::string& expression, bool found) {
  if (kind_ == SearchKind::kViewedFile) {
    // The last hit stays selected and its line stays in the label.
    if (found) return;
    display_.showHitLine({});
    boxes_.informationBox(texts::kNotFound + expression);
    display_.focusExpression();
    return;
  }
  if (!found) {
    boxes_.informationBox(texts::kNotFound + expression);
    emptyLabels();
  }
  emptyLabels();
}

void SearchDialogue::emptyLabels() {
  display_.showHitLine({});
  display_.showSearchedFile({});
}

}  // namespace quillet

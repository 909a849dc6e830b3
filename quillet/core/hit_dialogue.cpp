/*
 * Leads the user through one hit, from showing its line to the optional save, and turns the last
 * answer into the AfterHit that steers the search.
 */
#include "quillet/core/hit_dialogue.h"

#include "quillet/core/saved_copy.h"
#include "quillet/core/search_texts.h"

namespace quillet {

AfterHit askAboutHit(SearchOperations& window, const HitDialogue& dialogue,
                     const std::string& expression, const std::string& lineText,
                     const std::filesystem::path& outputFolder) {
  toolkit::MessageBoxes& boxes = window.boxes();
  window.showHitLine(lineText);
  if (!dialogue.listedName.empty()) window.showSearchedFile(dialogue.listedName);
  boxes.informationBox(texts::kFound + expression);
  if (boxes.messageBox(texts::kSaveQuestion, dialogue.saveCaption, dialogue.saveFlags) ==
      toolkit::kResultYes) {
    const TextView& view = window.textView();
    try {
      // Whatever the save throws ends in a box, so a failed copy still leads on to the question
      // below.
      saveCopy(view, outputFolder, dialogue.copyName, view.source());
    } catch (...) {
      boxes.messageBox(texts::saveFailed(outputFolder), texts::kSaveFailedCaption,
                       dialogue.saveFailedFlags);
    }
  }
  // Any result but Yes gives kStop, which in searchFolder leaves only this file: the next listed
  // one is still searched.
  const int next = boxes.messageBox(texts::kFindNext, texts::kFindNextCaption,
                                    toolkit::kYesNo | toolkit::kQuestionIcon);
  return next == toolkit::kResultYes ? AfterHit::kContinue : AfterHit::kStop;
}

}  // namespace quillet

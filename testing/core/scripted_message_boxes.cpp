#include "testing/core/scripted_message_boxes.h"

namespace toolkit {

int ScriptedMessageBoxes::messageBox(const std::string& text, const std::string& caption,
                                     int flags) {
  if (whileShown) whileShown();
  // Recorded after whileShown has run, so calls() does not yet hold this box during the hook.
  calls_.push_back({Kind::Message, text, caption, flags});
  // The low four bits select the buttons; the mask drops icon flags before the comparison.
  if (answers_.empty()) return (flags & 0x0F) == kYesNo ? kResultNo : kResultOk;
  const int result = answers_.front();
  answers_.pop_front();
  return result;
}

void ScriptedMessageBoxes::informationBox(const std::string& text) {
  if (whileShown) whileShown();
  calls_.push_back({Kind::Information, text, {}, 0});
}

}  // namespace toolkit

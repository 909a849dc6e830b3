#pragma once

#include <string>

#include "toolkit/core/message_boxes.h"

namespace toolkit {

// The program's message and information boxes as real modal dialogs, modal
// for the whole application. Texts and captions are bytes, shown through
// displayText().
class QtMessageBoxes : public MessageBoxes {
 public:
  // informationCaption: the caption of every information box (the
  // application title).
  explicit QtMessageBoxes(std::string informationCaption);

  // Buttons by the low four bits of flags (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel,
  // 4 Yes/No, 5 Retry/Cancel), icon by the next four (16 stop, 32 question,
  // 48 exclamation, 64 information). Returns 1 OK, 2 Cancel, 4 Retry, 6 Yes,
  // 7 No. Esc and the close box press Cancel, or OK in a box of OK alone; a
  // Yes/No box, which has neither, is dismissed without an answer (2).
  int messageBox(const std::string& text, const std::string& caption, int flags) override;

  // Centred on the screen, no icon, one OK button pressed by Enter and by Esc.
  void informationBox(const std::string& text) override;

 private:
  std::string informationCaption_;
};

}  // namespace toolkit

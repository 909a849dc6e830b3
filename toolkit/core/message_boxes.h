#pragma once

#include <string>

namespace toolkit {

// Style flags of a message box, as the desktop platform numbers them.
enum MessageBoxFlags : int {
  kOk = 0,
  kYesNo = 4,
  kStopIcon = 16,
  kQuestionIcon = 32,
  kExclamationIcon = 48,
};

// What a message box answers: only kYes counts as Yes.
enum MessageBoxResult : int {
  kResultOk = 1,
  // Its Cancel button; also a box without one that was dismissed with Esc
  // or its close box, without an answer.
  kResultCancel = 2,
  kResultYes = 6,
  kResultNo = 7,
};

// The modal boxes a program shows. The window binds them to real dialogs;
// tests and headless runs script the answers.
class MessageBoxes {
 public:
  virtual ~MessageBoxes() = default;

  // A modal message box with the text, the caption and the style flags
  // (0 OK; 4 Yes/No; 16 OK with the stop icon; 36 Yes/No with the question
  // icon; 48 OK with the exclamation icon). Returns the button pressed.
  virtual int messageBox(const std::string& text, const std::string& caption, int flags) = 0;

  // A modal information box: the application title as caption, the text, no
  // icon and one OK button.
  virtual void informationBox(const std::string& text) = 0;
};

}  // namespace toolkit

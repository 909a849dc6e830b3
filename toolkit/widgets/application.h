#pragma once

#include <QFont>
#include <memory>
#include <string>

#include "toolkit/core/guarded.h"
#include "toolkit/core/message_boxes.h"
#include "toolkit/widgets/qt_message_boxes.h"

class QApplication;
class QTranslator;
class QWidget;

namespace toolkit {

// The program-wide services of one program run: its title, its font, its
// message boxes and its default error report, and Qt's own Polish texts
// (the standard buttons read "Tak", "Nie", "OK") whatever the system's
// language. One instance lives for the
// program's whole life (tests may make one per test); the static members
// reach it.
class Application {
 public:
  // argv[0] names the program: the title is applicationTitle(argv[0]). Uses
  // the running QApplication, or creates one when there is none yet (a
  // program that finds no display ends there, see startQtApplication). Sets
  // the program font as the application font and installs the default error
  // report as the error reporter. argc and argv must outlive the object.
  Application(int& argc, char** argv);
  ~Application();  // restores the reporter and font found at construction
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  // Executable name without folder and extension, all but the first
  // character lower case.
  static const std::string& title();

  // The boxes every part of the program shows: real dialogs unless replaced.
  static MessageBoxes& messageBoxes();
  // Replaces the boxes (not owned; must outlive their use); nullptr returns
  // to the real dialogs. Returns the boxes set before (nullptr: real ones).
  static MessageBoxes* setMessageBoxes(MessageBoxes* boxes);

  // Shows the main window and runs the message loop until terminate() or
  // until the last visible window closes; returns the exit code.
  static int run(QWidget& mainWindow);
  // Ends the message loop at once; the program then exits without asking.
  static void terminate();

 private:
  static Application& current();

  std::unique_ptr<QApplication> ownedQApplication_;
  std::unique_ptr<QTranslator> qtPolishTexts_;  // none when not installed
  std::string title_;
  QtMessageBoxes realBoxes_;
  MessageBoxes* scriptedBoxes_ = nullptr;
  ErrorReporter previousReporter_;
  QFont previousFont_;
  Application* previousInstance_;
};

}  // namespace toolkit

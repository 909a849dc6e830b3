#include "toolkit/widgets/qt_application_start.h"

#include <QApplication>
#include <cstdlib>
#include <ostream>
#include <vector>

#include "toolkit/core/console.h"

namespace toolkit {
namespace {

struct HeldMessage {
  QtMsgType type;
  std::string file;
  int line;
  std::string function;
  std::string category;
  QString text;
};

// What the handler below works with while Qt starts (on the main thread).
std::vector<HeldMessage>* heldMessages = nullptr;
const std::string* startingProgram = nullptr;

// Qt reports that it cannot start as a fatal message, and aborts right
// after the handler returns: this one never returns then.
void holdOrEnd(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    standardError() << *startingProgram << ": found no display to show the window on." << std::endl;
    std::_Exit(kNoDisplay);
  }
  const auto copy = [](const char* part) { return std::string(part ? part : ""); };
  heldMessages->push_back({type, copy(context.file), context.line, copy(context.function),
                           copy(context.category), text});
}

}  // namespace

std::unique_ptr<QApplication> startQtApplication(int& argc, char** argv,
                                                 const std::string& program) {
  std::vector<HeldMessage> held;
  heldMessages = &held;
  startingProgram = &program;
  const QtMessageHandler previous = qInstallMessageHandler(holdOrEnd);
  auto application = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  heldMessages = nullptr;
  startingProgram = nullptr;
  for (const HeldMessage& message : held) {
    const QMessageLogContext context(message.file.c_str(), message.line, message.function.c_str(),
                                     message.category.c_str());
    qt_message_output(message.type, context, message.text);
  }
  return application;
}

}  // namespace toolkit

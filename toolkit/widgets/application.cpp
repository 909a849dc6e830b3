#include "toolkit/widgets/application.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>
#include <QWidget>
#include <stdexcept>

#include "toolkit/core/application_title.h"
#include "toolkit/core/display_text.h"
#include "toolkit/widgets/default_error_report.h"
#include "toolkit/widgets/program_font.h"
#include "toolkit/widgets/qt_application_start.h"

namespace toolkit {
namespace {

Application* instance = nullptr;

std::string programPath(int argc, char** argv) { return argc > 0 && argv[0] ? argv[0] : ""; }

std::unique_ptr<QApplication> qApplicationUnlessRunning(int& argc, char** argv) {
  if (QCoreApplication::instance()) return nullptr;
  return startQtApplication(argc, argv, applicationTitle(programPath(argc, argv)));
}

// Qt's own translation of its texts; its error texts are not used, so only
// what Qt itself shows (the boxes' standard buttons) turns Polish.
std::unique_ptr<QTranslator> installQtPolishTexts() {
  auto translator = std::make_unique<QTranslator>();
  if (!translator->load(QStringLiteral("qtbase_pl"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    return nullptr;
  }
  QCoreApplication::installTranslator(translator.get());
  return translator;
}

}  // namespace

Application::Application(int& argc, char** argv)
    : ownedQApplication_(qApplicationUnlessRunning(argc, argv)),
      qtPolishTexts_(installQtPolishTexts()),
      title_(applicationTitle(programPath(argc, argv))),
      realBoxes_(title_),
      previousFont_(QApplication::font()),
      previousInstance_(instance) {
  instance = this;
  // The application name, not the display name: on X11 a display name would
  // be appended to every window's caption.
  QCoreApplication::setApplicationName(QString::fromLocal8Bit(title_));
  QApplication::setFont(programFont());
  previousReporter_ = setErrorReporter(
      [](const std::string& message) { showDefaultErrorReport(messageBoxes(), title(), message); });
}

Application::~Application() {
  setErrorReporter(std::move(previousReporter_));
  QApplication::setFont(previousFont_);
  instance = previousInstance_;
}

Application& Application::current() {
  if (!instance) throw std::logic_error("toolkit::Application used before it was created");
  return *instance;
}

const std::string& Application::title() { return current().title_; }

MessageBoxes& Application::messageBoxes() {
  Application& application = current();
  if (application.scriptedBoxes_) return *application.scriptedBoxes_;
  return application.realBoxes_;
}

MessageBoxes* Application::setMessageBoxes(MessageBoxes* boxes) {
  return std::exchange(current().scriptedBoxes_, boxes);
}

int Application::run(QWidget& mainWindow) {
  // The taskbar and the minimised window name the program by its title, as
  // the hidden application window does where the programs come from; the
  // caption stays the window's own.
  mainWindow.setWindowIconText(displayText(title()));
  mainWindow.show();
  return QApplication::exec();
}

void Application::terminate() { QCoreApplication::exit(0); }

}  // namespace toolkit

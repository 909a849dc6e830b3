#include "application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <stdexcept>

#include "error.h"
#include "form.h"
#include "modal_driver.h"
#include "program_font.h"
#include "scripted_message_boxes.h"

namespace toolkit {
namespace {

// An Application made around the test program's QApplication, as if the
// program had been started as /opt/bin/VESMOR.EXE.
class ApplicationTest : public testing::Test {
 protected:
  char program_[32] = "/opt/bin/VESMOR.EXE";
  char* argv_[2] = {program_, nullptr};
  int argc_ = 1;
  Application application_{argc_, argv_};
  ScriptedMessageBoxes boxes_;
};

TEST_F(ApplicationTest, TitleAndNameComeFromTheExecutableAndFontIsTheProgramFont) {
  EXPECT_EQ(Application::title(), "Vesmor");
  EXPECT_EQ(QCoreApplication::applicationName(), "Vesmor");
  EXPECT_EQ(QApplication::font().pixelSize(), 11);
  EXPECT_EQ(fontFamilyInUse(QApplication::font()).toStdString(), "Nimbus Sans");
}

TEST_F(ApplicationTest, AnErrorLeavingAHandlerShowsTheDefaultReportAndTheHandlerEnds) {
  Application::setMessageBoxes(&boxes_);
  bool ranOn = false;
  guarded([&] {
    throw Error("I/O error 21");
    ranOn = true;
  });
  guarded([] { throw Error("Cannot open file \"/tmp/a.txt\". No such file or directory"); });
  guarded([] { throw std::runtime_error("Ends in a period."); });
  EXPECT_FALSE(ranOn);
  using Call = ScriptedMessageBoxes::Call;
  const auto message = ScriptedMessageBoxes::Kind::Message;
  EXPECT_EQ(
      boxes_.calls(),
      (std::vector<Call>{
          {message, "I/O error 21.", "Vesmor", 16},
          {message, "Cannot open file \"/tmp/a.txt\". No such file or directory.", "Vesmor", 16},
          {message, "Ends in a period.", "Vesmor", 16},
      }));
}

TEST_F(ApplicationTest, TheDefaultReportIsARealStopBoxWithOneOkButton) {
  QString title, text;
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  QMessageBox::StandardButtons buttons;
  whenModalShown([&](QWidget& modal) {
    auto& box = dynamic_cast<QMessageBox&>(modal);
    title = box.windowTitle();
    text = box.text();
    icon = box.icon();
    buttons = box.standardButtons();
    box.button(QMessageBox::Ok)->click();
  });
  reportError("File not found");
  EXPECT_EQ(title, "Vesmor");
  EXPECT_EQ(text, "File not found.");
  EXPECT_EQ(icon, QMessageBox::Critical);
  EXPECT_EQ(buttons, QMessageBox::Ok);
}

TEST_F(ApplicationTest, ScriptedBoxesCanBeSwappedInAndOut) {
  EXPECT_EQ(Application::setMessageBoxes(&boxes_), nullptr);
  EXPECT_EQ(&Application::messageBoxes(), &boxes_);
  EXPECT_EQ(Application::setMessageBoxes(nullptr), &boxes_);
  EXPECT_NE(dynamic_cast<QtMessageBoxes*>(&Application::messageBoxes()), nullptr);
}

TEST_F(ApplicationTest, RunShowsTheMainWindowAndTerminateEndsTheLoop) {
  TForm window;
  bool shownWhenTerminated = false;
  QTimer::singleShot(0, [&] {
    shownWhenTerminated = window.isVisible();
    Application::terminate();
  });
  EXPECT_EQ(Application::run(window), 0);
  EXPECT_TRUE(shownWhenTerminated);
}

TEST(ApplicationLifetime, EndingTheApplicationRestoresTheReporterItReplaced) {
  std::vector<std::string> reported;
  const ErrorReporter previous =
      setErrorReporter([&](const std::string& message) { reported.push_back(message); });
  {
    char program[] = "quillet";
    char* argv[] = {program, nullptr};
    int argc = 1;
    Application application(argc, argv);
    ScriptedMessageBoxes boxes;
    Application::setMessageBoxes(&boxes);
    reportError("inside");
    EXPECT_EQ(boxes.calls().size(), 1u);
  }
  reportError("after");
  setErrorReporter(previous);
  EXPECT_EQ(reported, std::vector<std::string>{"after"});
  EXPECT_THROW(Application::title(), std::logic_error);
}

}  // namespace
}  // namespace toolkit

/*
 * Checks the application object: its title, font, message boxes, error reports, main loop and what
 * it puts back when it ends. Errors thrown in a guarded handler go to the error reporter, which
 * shows them through the message boxes in force. Tests that need only the calls install scripted
 * boxes; the others let a real Qt box open and answer it from a callback, which has to be set up
 * before the box is shown because showing it blocks.
 */
#include "toolkit/widgets/application.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QMessageBox>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTimer>
#include <functional>
#include <stdexcept>

#include "testing/core/scripted_message_boxes.h"
#include "testing/widgets/modal_driver.h"
#include "testing/widgets/offscreen_fonts.h"
#include "toolkit/core/error.h"
#include "toolkit/widgets/form.h"
#include "toolkit/widgets/program_font.h"

namespace toolkit {
namespace {

// An Application made around the test program's QApplication, as if the
// program had been started as /opt/bin/VESMOR.EXE.
class ApplicationTest : public testing::Test {
 protected:
  char program_[32] = "/opt/bin/VESMOR.EXE";
  char* argv_[2] = {program_, nullptr};
  int argc_ = 1;
  // Built from the members above, which must stay declared before it because members are
  // initialised in order of declaration.
  Application application_{argc_, argv_};
  ScriptedMessageBoxes boxes_;
};

// The title drops the folder and the extension and keeps only the first letter large:
// /opt/bin/VESMOR.EXE gives "Vesmor".
TEST_F(ApplicationTest, TitleAndNameComeFromTheExecutableAndFontIsTheProgramFont) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  EXPECT_EQ(Application::title(), "Vesmor");
  EXPECT_EQ(QCoreApplication::applicationName(), "Vesmor");
  EXPECT_EQ(QApplication::font().pixelSize(), 11);
  EXPECT_EQ(fontFamilyInUse(QApplication::font()).toStdString(), "Nimbus Sans");
}

TEST_F(ApplicationTest, AnErrorLeavingAHandlerShowsTheDefaultReportAndTheHandlerEnds) {
  // Without this the reports below would open real boxes and wait for an answer.
  Application::setMessageBoxes(&boxes_);
  bool ranOn = false;
  guarded([&] {
    throw Error("I/O error 21");
    ranOn = true;
  });
  // This text has no final period and gets one, although it has periods inside; the next one ends
  // in a period already and must not get a second.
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
  // Registered before the report, since reportError returns only once the box is closed. The click
  // at the end of the callback closes it.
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

// What a real box showed: its caption, its width and its buttons as drawn.
struct ShownBox {
  QString caption;
  int width = 0;
  QStringList buttonTexts;
  bool anyButtonIcon = false;
};

// Shows a real box, copies what it looks like while it is still open, then clicks the last button
// so that the blocking call returns. The copies are needed because the box may be gone afterwards.
ShownBox showAndAnswer(const std::function<void()>& show) {
  ShownBox shown;
  whenModalShown([&](QWidget& modal) {
    auto& box = dynamic_cast<QMessageBox&>(modal);
    shown.caption = box.windowTitle();
    // The frame's width is taken, not the content's, because the caption is drawn in the frame.
    shown.width = box.frameGeometry().width();
    for (QAbstractButton* button : box.buttons()) {
      shown.buttonTexts.push_back(button->text());
      shown.anyButtonIcon = shown.anyButtonIcon || !button->icon().isNull();
    }
    box.buttons().back()->click();
  });
  show();
  return shown;
}

// A desktop whose style puts icons on dialog buttons, as X11 desktops do.
class ButtonIconsStyle : public QProxyStyle {
 public:
  using QProxyStyle::QProxyStyle;
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* returned) const override {
    // Only this hint is forced; every other one goes to the base style, so the boxes otherwise
    // look as usual.
    if (hint == SH_DialogButtonBox_ButtonsHaveIcons) return 1;
    return QProxyStyle::styleHint(hint, option, widget, returned);
  }
};

// The application owns the style it is given, which the analyzer cannot see.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void useButtonIconsStyle(const QString& baseStyle) {
  // The proxy takes ownership of the base style it wraps.
  QApplication::setStyle(new ButtonIconsStyle(QStyleFactory::create(baseStyle)));
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

TEST_F(ApplicationTest, BoxesShowQtsPolishButtonsWithoutIconsAndRoomForTheWholeCaption) {
  if (offscreenHasNoFonts())
    GTEST_SKIP() << "no fonts: Qt's offscreen platform found none under wine";
  // Remembered because the style belongs to the whole test program and must be put back at the
  // end.
  const QString styleName = QApplication::style()->name();
  useButtonIconsStyle(styleName);
  struct Case {
    std::function<void()> show;
    QString caption;
    QStringList buttonTexts;
  };
  MessageBoxes& boxes = Application::messageBoxes();
  // Flags 36 and 4 ask a question and give the Polish yes and no buttons; 48 gives OK alone. Boxes
  // called without a caption show the application's title.
  const Case cases[] = {
      {[&] { boxes.messageBox(" Zapisac plik w innym katalogu ?", " Znaleziono wyrazenie", 36); },
       " Znaleziono wyrazenie",
       {"&Tak", "&Nie"}},
      {[&] { boxes.messageBox(" Znalezc nastepne ?", " Znaleziono", 4); },
       " Znaleziono",
       {"&Tak", "&Nie"}},
      {[&] { boxes.informationBox(" Znaleziono : AB"); }, "Vesmor", {"OK"}},
      {[] { reportError("I/O error 21"); }, "Vesmor", {"OK"}},
      {[&] { boxes.messageBox("x", "Bardzo dlugi tytul okna, ktory nie moze zostac obciety", 48); },
       "Bardzo dlugi tytul okna, ktory nie moze zostac obciety",
       {"OK"}},
  };
  // Window managers set captions in a bold font beside the window's icon and
  // at least a close button.
  QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
  titleFont.setBold(true);
  const QFontMetrics title(titleFont);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption.toStdString());
    const ShownBox shown = showAndAnswer(c.show);
    EXPECT_EQ(shown.caption, c.caption);
    EXPECT_EQ(shown.buttonTexts, c.buttonTexts);
    EXPECT_FALSE(shown.anyButtonIcon);
    // Two title heights are added to the caption's width, as room for the icon and the close
    // button.
    EXPECT_GE(shown.width, title.horizontalAdvance(c.caption) + 2 * title.height());
  }
  QApplication::setStyle(QStyleFactory::create(styleName));
}

TEST_F(ApplicationTest, ScriptedBoxesCanBeSwappedInAndOut) {
  // Each call returns the boxes set before, null if none were. Passing null goes back to the real
  // Qt boxes.
  EXPECT_EQ(Application::setMessageBoxes(&boxes_), nullptr);
  EXPECT_EQ(&Application::messageBoxes(), &boxes_);
  EXPECT_EQ(Application::setMessageBoxes(nullptr), &boxes_);
  EXPECT_NE(dynamic_cast<QtMessageBoxes*>(&Application::messageBoxes()), nullptr);
}

TEST_F(ApplicationTest, RunShowsTheMainWindowNamedByTheTitleWhenMinimisedAndTerminateEnds) {
  TForm window;
  window.setCaption("Vesmor v.1.0");
  bool shownWhenTerminated = false;
  // The timer fires only once the event loop runs, so it sees whether run has shown the window by
  // then. Without terminate the loop would go on and run would not return.
  QTimer::singleShot(0, &window, [&] {
    shownWhenTerminated = window.isVisible();
    Application::terminate();
  });
  EXPECT_EQ(Application::run(window), 0);
  EXPECT_TRUE(shownWhenTerminated);
  EXPECT_EQ(window.windowIconText(), "Vesmor");
  EXPECT_EQ(window.windowTitle(), "Vesmor v.1.0");
}

// No fixture here, since the test needs the application to end halfway. "inside" must reach only
// the application's box and "after" only the reporter set before the application was made.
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
  // The reporter set above refers to a local vector, so it must be taken out before the test
  // returns.
  setErrorReporter(previous);
  EXPECT_EQ(reported, std::vector<std::string>{"after"});
  // With no application left there is no title to give, and asking for one throws.
  EXPECT_THROW(Application::title(), std::logic_error);
}

}  // namespace
}  // namespace toolkit

// Entry point of every test program that needs widgets: one QApplication for
// the whole run, drawn off screen unless a platform is chosen explicitly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

#include "testing/core/temp_folder.h"
#include "toolkit/core/system/which_system.h"

int main(int argc, char** argv) {
  // Qt's own setters: POSIX's setenv is missing on Windows.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication takes the locale from the environment, and with it the
  // language of the system's error texts that the tests expect in English.
  qputenv("LC_ALL", "C.UTF-8");
  qunsetenv("LANGUAGE");
  // What the programs keep between runs (Vesmor's journal of deletions) goes
  // to a folder of the run's own, never to the user's.
  const TempFolder state;
  qputenv(toolkit::platform::kWindows ? "LOCALAPPDATA" : "XDG_STATE_HOME",
          QByteArray::fromStdString(state.path().string()));
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

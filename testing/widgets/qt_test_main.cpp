// Entry point of every test program that needs widgets: one QApplication for
// the whole run, drawn off screen unless a platform is chosen explicitly.
#include <gtest/gtest.h>

#include <QApplication>
#include <QtGlobal>

int main(int argc, char** argv) {
  // Qt's own setters: POSIX's setenv is missing on Windows.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication takes the locale from the environment, and with it the
  // language of the system's error texts that the tests expect in English.
  qputenv("LC_ALL", "C.UTF-8");
  qunsetenv("LANGUAGE");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

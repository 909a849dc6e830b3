// Entry point of every test program that needs widgets: one QApplication for
// the whole run, drawn off screen unless a platform is chosen explicitly.
#include <gtest/gtest.h>

#include <QApplication>
#include <cstdlib>

#include "testing/core/temp_folder.h"

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // QApplication takes the locale from the environment, and with it the
  // language of the system's error texts that the tests expect in English.
  setenv("LC_ALL", "C.UTF-8", 1);
  unsetenv("LANGUAGE");
  // What the programs keep between runs (Vesmor's journal of deletions) goes
  // to a folder of the run's own, never to the user's.
  const TempFolder state;
  setenv("XDG_STATE_HOME", state.path().c_str(), 1);
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}

/*
 * Runs prepareView on a window that records its labels, messages and progress. A readable file
 * ends up upper-cased in the view, with its path in the label and the gauge full. One that cannot
 * be opened gives a single message box and leaves the earlier text in place. The events are
 * compared as whole lists, so an extra or misplaced one fails the test.
 */
#include "quillet/core/view_preparation.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/core/temp_folder.h"
#include "testing/core/unwritten_fifo.h"
#include "testing/quillet/recording_window.h"
#include "toolkit/core/system/which_system.h"

using namespace std::string_literals;

TEST(ViewPreparation, LoadsUpperCasesAndRunsTheGauge) {
  TempFolder folder;
  const std::string longLine = std::string(4999, 'x') + "y";
  const auto path =
      folder.write("notes.txt", "ab\nc\0d\n"s + longLine + "\n\xc5\xbc\xc3\xb3\xc5\x82w");
  RecordingWindow window;
  window.currentPath = path.string();

  window.prepareView();

  // The NUL stays inside its line, and of the last word only the plain w changes.
  EXPECT_EQ(window.view.withCrLfBreaks(),
            "AB\r\nC\0D\r\n"s + std::string(4999, 'X') + "Y\r\n\xc5\xbc\xc3\xb3\xc5\x82W");
  EXPECT_EQ(window.events,
            (std::vector<std::string>{"Label6[" + path.string() + "]", "view shown at 0"}));
  // Three breaks and a last line without one make 4 lines, which is the gauge's maximum.
  EXPECT_EQ(window.gauge.maxValue(), 4);
  // Full only once the view is shown.
  EXPECT_EQ(window.progressSets, (std::vector<int>{0, 4}));
}

TEST(ViewPreparation, UnopenableFileLeavesViewAndPathAlone) {
  TempFolder folder;
  for (const std::string& path : {""s, (folder.path() / "gone.txt").string()}) {
    SCOPED_TRACE(path);
    RecordingWindow window;
    window.view.setText("before\n");
    window.currentPath = path;

    window.prepareView();

    EXPECT_EQ(window.events,
              (std::vector<std::string>{"message[ Problemy z otwarciem pliku.][ Error !!!][48]"}));
    EXPECT_EQ(window.label6, "...");
    EXPECT_EQ(window.view.withCrLfBreaks(), "before\r\n");
    EXPECT_TRUE(window.progressSets.empty());
  }
}

TEST(ViewPreparation, NamedPipeFailsWithoutWaiting) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows folders hold no named pipes";
  TempFolder folder;
  const UnwrittenFifo fifo(folder.path() / "pipe.txt");
  RecordingWindow window;
  window.view.setText("before\n");
  window.currentPath = fifo.path().string();

  // Opening a pipe for reading normally waits for a writer, and this one has none.
  EXPECT_TRUE(fifo.returnsUnaided([&] { window.prepareView(); }));

  EXPECT_EQ(window.events,
            (std::vector<std::string>{"message[ Problemy z otwarciem pliku.][ Error !!!][48]"}));
  EXPECT_EQ(window.view.withCrLfBreaks(), "before\r\n");
}

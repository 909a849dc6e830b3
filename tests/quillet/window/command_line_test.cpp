// The program itself, started from a shell without a display: --help needs
// no window, a wrong command line gets the usage, and the window's absence
// is said in one line.

#include <gtest/gtest.h>

#include <string>

#include "testing/core/program_run.h"
#include "testing/core/temp_folder.h"

namespace {

ProgramRun runQuillet(const std::vector<std::string>& arguments) {
  return runWithoutDisplay(QUILLET_PROGRAM, arguments);
}

TEST(CommandLine, HelpNeedsNoDisplayAndAWrongCommandLineGetsTheUsageOnTheErrorOutput) {
  const ProgramRun help = runQuillet({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: Quillet [FOLDER]")) << help.out;
  EXPECT_EQ(help.errors, "");

  const ProgramRun wrong = runQuillet({"--dry-run", "/tmp"});
  EXPECT_EQ(wrong.status, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.errors, "Quillet: unknown option \"--dry-run\"\n\n" + help.out);
}

TEST(CommandLine, AMissingFolderOrNoDisplayIsSaidInOneLine) {
  TempFolder folder;
  const std::string gone = (folder.path() / "gone").string();
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  } cases[] = {
      {{gone}, 2, "Quillet: no such folder: \"" + gone + "\"\n"},
      {{}, 1, "Quillet: found no display to show the window on.\n"},
      {{folder.path().string()}, 1, "Quillet: found no display to show the window on.\n"},
  };
  for (const auto& each : cases) {
    const ProgramRun run = runQuillet(each.arguments);
    EXPECT_EQ(run.status, each.status) << each.errors;
    EXPECT_EQ(run.errors, each.errors);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace

// The program itself, started as a user starts it from a shell without a
// display: --dry-run and --help need no window, a wrong command line gets
// the usage, and the window's absence is said in one line.

#include <gtest/gtest.h>

#include <string>

#include "testing/core/program_run.h"
#include "testing/core/temp_folder.h"

namespace {

ProgramRun runVesmor(const std::vector<std::string>& arguments) {
  return runWithoutDisplay(VESMOR_PROGRAM, arguments);
}

TEST(CommandLine, ADryRunNeedsNoDisplayAndDeletesNothing) {
  TempFolder folder;
  folder.write("a.txt", "Ala\n");
  // Differs from a.txt only in its line end, CR LF against LF, and still counts as the same text.
  folder.write("b.txt", "Ala\r\n");
  const ProgramRun run = runVesmor({"--dry-run", folder.path().string()});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "b.txt\t(the same text as a.txt)\n"
            "1 of 2 listed files would be deleted, 1 would stay; nothing was deleted.\n");
  EXPECT_TRUE(folder.exists("b.txt"));

  // After --dry-run a missing folder is a failed run, status 1; named alone, as in the last test,
  // it is a wrong command line, status 2.
  const ProgramRun missing = runVesmor({"--dry-run", (folder.path() / "gone").string()});
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.errors.find("File not found"), std::string::npos) << missing.errors;
}

TEST(CommandLine, HelpGoesToTheOutputAndAWrongCommandLineGetsTheUsageOnTheErrorOutput) {
  // Taken first, because the loop below compares the usage on the error output with this text.
  const ProgramRun help = runVesmor({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--dry-run [--all] FOLDER"), std::string::npos) << help.out;
  EXPECT_EQ(help.errors, "");

  // A misspelt option with a folder, an unknown option alone, and the right option without its
  // folder.
  for (const auto& wrong :
       {std::vector<std::string>{"--dryrun", "/tmp"}, std::vector<std::string>{"--bogus"},
        std::vector<std::string>{"--dry-run"}}) {
    const ProgramRun run = runVesmor(wrong);
    EXPECT_EQ(run.status, 2) << wrong.front();
    EXPECT_EQ(run.out, "") << wrong.front();
    EXPECT_TRUE(run.errors.starts_with("Vesmor: ")) << run.errors;
    // The usage follows its message after an empty line, and is word for word what --help prints.
    EXPECT_NE(run.errors.find("\n\n" + help.out), std::string::npos) << run.errors;
  }
}

TEST(CommandLine, AMissingFolderOrNoDisplayIsSaidInOneLine) {
  TempFolder folder;
  const std::string gone = (folder.path() / "gone").string();
  // No run here has a display, yet the missing folder gets its own message and status 2: the
  // folder is checked before a display is looked for. With a folder that exists, or none named,
  // the display is what fails, with status 1.
  const struct {
    std::vector<std::string> arguments;
    int status;
    std::string errors;
  } cases[] = {
      {{gone}, 2, "Vesmor: no such folder: \"" + gone + "\"\n"},
      {{}, 1, "Vesmor: found no display to show the window on.\n"},
      {{folder.path().string()}, 1, "Vesmor: found no display to show the window on.\n"},
  };
  for (const auto& each : cases) {
    const ProgramRun run = runVesmor(each.arguments);
    EXPECT_EQ(run.status, each.status) << each.errors;
    EXPECT_EQ(run.errors, each.errors);
    EXPECT_EQ(run.out, "");
  }
}

}  // namespace

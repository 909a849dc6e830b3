// The program itself, started as a user starts it from a shell without a
// display: --dry-run and --help need no window.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "testing/core/temp_folder.h"

namespace {

struct ProgramRun {
  int status = -1;
  std::string out;
};

// Runs the program through the shell and collects what it printed. The arguments go into the shell
// line as they are, so a caller has to quote paths itself. Since 2>&1 joins both streams, error
// messages land in `out` too. The status stays -1 when the shell cannot be started or does not
// exit normally.
ProgramRun runVesmor(const std::string& arguments) {
  const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                              std::string(VESMOR_PROGRAM) + "' " + arguments + " 2>&1";
  ProgramRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Reads to the end of the output before pclose(), which waits for the program to end.
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    run.out.append(buffer, got);
  }
  const int status = ::pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

}  // namespace

TEST(CommandLine, ADryRunNeedsNoDisplayAndDeletesNothing) {
  TempFolder folder;
  folder.write("a.txt", "Ala\n");
  folder.write("b.txt", "Ala\r\n");
  // The texts differ only in "\n" against "\r\n" and count as the same.
  const ProgramRun run = runVesmor("--dry-run '" + folder.path().string() + "'");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out,
            "b.txt\t(the same text as a.txt)\n"
            "1 of 2 listed files would be deleted, 1 would stay; nothing was deleted.\n");
  EXPECT_TRUE(folder.exists("b.txt"));

  const ProgramRun missing = runVesmor("--dry-run '" + (folder.path() / "gone").string() + "'");
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.out.find("File not found"), std::string::npos) << missing.out;
}

TEST(CommandLine, HelpExplainsTheDryRun) {
  const ProgramRun help = runVesmor("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("--dry-run [--all] FOLDER"), std::string::npos) << help.out;
  // A missing FOLDER argument gives 2, unlike the 1 for a folder that cannot be found.
  EXPECT_EQ(runVesmor("--dry-run").status, 2);
}

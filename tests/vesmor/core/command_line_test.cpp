#include "vesmor/core/command_line.h"

#include <gtest/gtest.h>

namespace {

using Request = vesmor::CommandLine::Request;

TEST(VesmorCommandLine, EachRequestAndEachMisuse) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
    std::optional<std::string> folder;
    bool allFiles;
    std::string misuse;
  } cases[] = {
      {{}, Request::kWindow, std::nullopt, false, ""},
      {{"dir"}, Request::kWindow, "dir", false, ""},
      {{"--dry-run", "dir"}, Request::kDryRun, "dir", false, ""},
      {{"--dry-run", "--all", "dir"}, Request::kDryRun, "dir", true, ""},
      {{"dir", "--all", "--dry-run"}, Request::kDryRun, "dir", true, ""},
      {{"--help"}, Request::kHelp, std::nullopt, false, ""},
      {{"-h", "dir"}, Request::kHelp, "dir", false, ""},
      {{"--dryrun", "dir"}, Request::kMisuse, std::nullopt, false, "unknown option \"--dryrun\""},
      {{"--help", "--bogus"}, Request::kMisuse, std::nullopt, false, "unknown option \"--bogus\""},
      {{"--dry-run"}, Request::kMisuse, std::nullopt, false, "--dry-run needs a folder"},
      {{"--all", "dir"}, Request::kMisuse, "dir", true, "--all goes with --dry-run only"},
      {{"--dry-run", "a", "b"},
       Request::kMisuse,
       "a",
       false,
       "one folder only, not \"a\" and \"b\""},
  };
  for (const auto& each : cases) {
    const vesmor::CommandLine command = vesmor::readCommandLine(each.arguments);
    const std::string shown = each.arguments.empty() ? "(none)" : each.arguments.front();
    EXPECT_EQ(command.request, each.request) << shown;
    EXPECT_EQ(command.folder, each.folder) << shown;
    EXPECT_EQ(command.allFiles, each.allFiles) << shown;
    EXPECT_EQ(command.misuse, each.misuse) << shown;
  }
}

}  // namespace

/*
 * Runs readCommandLine on a table of argument lists and compares the request, folder, all-files
 * flag and misuse text it returns with the expected ones.
 */
#include "vesmor/core/command_line.h"

#include <gtest/gtest.h>

namespace {

using Request = vesmor::CommandLine::Request;

// Options count on either side of the folder, and an unknown option turns even a --help into
// misuse.
TEST(VesmorCommandLine, EachRequestAndEachMisuse) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
    bool allFiles;
    // Unset without a folder, but also after an unknown option with "dir" behind it; of two
    // folders the first stays.
    std::optional<std::string> folder;
    // Empty unless the request is kMisuse.
    std::string misuse;
  } cases[] = {
      {{}, Request::kWindow, false, std::nullopt, ""},
      {{"dir"}, Request::kWindow, false, "dir", ""},
      {{"--dry-run", "dir"}, Request::kDryRun, false, "dir", ""},
      {{"--dry-run", "--all", "dir"}, Request::kDryRun, true, "dir", ""},
      {{"dir", "--all", "--dry-run"}, Request::kDryRun, true, "dir", ""},
      {{"--help"}, Request::kHelp, false, std::nullopt, ""},
      {{"-h", "dir"}, Request::kHelp, false, "dir", ""},
      {{"--dryrun", "dir"}, Request::kMisuse, false, std::nullopt, "unknown option \"--dryrun\""},
      {{"--help", "--bogus"}, Request::kMisuse, false, std::nullopt, "unknown option \"--bogus\""},
      {{"--dry-run"}, Request::kMisuse, false, std::nullopt, "--dry-run needs a folder"},
      {{"--all", "dir"}, Request::kMisuse, true, "dir", "--all goes with --dry-run only"},
      {{"--dry-run", "a", "b"},
       Request::kMisuse,
       false,
       "a",
       "one folder only, not \"a\" and \"b\""},
  };
  for (const auto& each : cases) {
    const vesmor::CommandLine command = vesmor::readCommandLine(each.arguments);
    // Only the first argument labels a failure, so the four cases starting with --dry-run look
    // alike; front() on an empty list would be undefined.
    const std::string shown = each.arguments.empty() ? "(none)" : each.arguments.front();
    EXPECT_EQ(command.request, each.request) << shown;
    EXPECT_EQ(command.folder, each.folder) << shown;
    EXPECT_EQ(command.allFiles, each.allFiles) << shown;
    EXPECT_EQ(command.misuse, each.misuse) << shown;
  }
}

}  // namespace

/*
 * Feeds argument lists to readCommandLine() and compares the request, folder and misuse text it
 * returns, then looks in usage() for the synopsis and the output folder.
 */
#include "quillet/core/command_line.h"

#include <gtest/gtest.h>

#include "quillet/core/output_folder.h"
#include "toolkit/core/system/paths.h"

namespace {

using Request = quillet::CommandLine::Request;

TEST(QuilletCommandLine, AFolderHelpOrAMisuse) {
  const struct {
    std::vector<std::string> arguments;
    Request request;
    std::optional<std::string> folder;
    std::string misuse;
  } cases[] = {
      {{}, Request::kWindow, std::nullopt, ""},
      {{"dir"}, Request::kWindow, "dir", ""},
      {{"--help"}, Request::kHelp, std::nullopt, ""},
      {{"dir", "-h"}, Request::kHelp, "dir", ""},
      {{"--dry-run", "dir"}, Request::kMisuse, std::nullopt, "unknown option \"--dry-run\""},
      {{"a", "b"}, Request::kMisuse, "a", "one folder only, not \"a\" and \"b\""},
  };
  // A folder read before "-h" or before a second folder is kept, while one after an unknown option
  // is not: "--dry-run dir" gives no folder.
  for (const auto& each : cases) {
    const quillet::CommandLine command = quillet::readCommandLine(each.arguments);
    // front() needs a non-empty list, hence "(none)" for the first case.
    const std::string shown = each.arguments.empty() ? "(none)" : each.arguments.front();
    EXPECT_EQ(command.request, each.request) << shown;
    EXPECT_EQ(command.folder, each.folder) << shown;
    EXPECT_EQ(command.misuse, each.misuse) << shown;
  }
}

TEST(QuilletCommandLine, TheUsageNamesTheFolderArgumentAndWhereCopiesGo) {
  const std::string usage = quillet::usage();
  EXPECT_NE(usage.find("Usage: Quillet [FOLDER]"), std::string::npos) << usage;
  // The expected path comes from outputFolderPath() itself, so the check holds wherever that
  // folder lies.
  EXPECT_NE(usage.find(toolkit::platform::bytesOf(quillet::outputFolderPath())), std::string::npos)
      << usage;
}

}  // namespace

/*
 * Turns argument lists into options, a folder and a misuse text, and compares each of the three
 * with what a table expects. The caller says which options are known, here "--all" and "-h". The
 * misuse text is then what misuseReport puts between the program's name and the usage.
 */
#include "toolkit/core/command_line.h"

#include <gtest/gtest.h>

namespace {

using Arguments = std::vector<std::string>;

TEST(CommandLineSplit, KnownOptionsAnywhereAndOneFolder) {
  const struct {
    Arguments arguments;
    Arguments options;
    // No value means that no folder was named, which is kept apart from a folder with an empty
    // name.
    std::optional<std::string> folder;
    std::string misuse;
  } cases[] = {
      {{}, {}, std::nullopt, ""},
      {{"dir"}, {}, "dir", ""},
      {{"--all", "dir", "-h"}, {"--all", "-h"}, "dir", ""},
      {{"D:\\za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87"},
       {},
       "D:\\za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87",
       ""},
      {{""}, {}, "", ""},  // an empty name is a folder that is not there
      {{"--dryrun", "dir"}, {}, std::nullopt, "unknown option \"--dryrun\""},
      {{"dir", "-"}, {}, "dir", "unknown option \"-\""},
      {{"a", "b"}, {}, "a", "one folder only, not \"a\" and \"b\""},
  };
  for (const auto& each : cases) {
    // Splitting ends at the first misuse but keeps what came before it: after "--dryrun" the
    // folder "dir" is not taken, while {"dir", "-"} has it already.
    const auto split = toolkit::splitCommandLine(each.arguments, {"--all", "-h"});
    EXPECT_EQ(split.options, each.options) << each.misuse;
    EXPECT_EQ(split.folder, each.folder) << each.misuse;
    EXPECT_EQ(split.misuse, each.misuse);
  }
}

TEST(CommandLineSplit, AMisuseIsReportedBeforeTheUsage) {
  EXPECT_EQ(toolkit::misuseReport("Vesmor", "unknown option \"-x\"", "Usage: Vesmor\n"),
            "Vesmor: unknown option \"-x\"\n\nUsage: Vesmor\n");
}

}  // namespace

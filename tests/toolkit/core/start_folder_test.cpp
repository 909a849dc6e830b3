/*
 * Checks how the process enters the folder named by its start argument. Each test makes a
 * temporary folder current, calls enterStartFolder, then compares currentFolder with the expected
 * place through fs::equivalent, so two spellings of one folder count as equal. The current folder
 * belongs to the whole process, so each test sets it first.
 */
#include "toolkit/core/start_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/core/deep_folder.h"
#include "testing/core/temp_folder.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/system/paths.h"

namespace fs = std::filesystem;
using toolkit::platform::bytesOf;
using toolkit::platform::pathOfBytes;

namespace {

TEST(StartFolder, AFolderOrTheFolderOfAFileBecomesTheCurrentFolder) {
  TempFolder folder;
  const fs::path polish = folder.path() / pathOfBytes("za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87");
  fs::create_directory(polish);
  std::ofstream(polish / "a.txt") << "a";
  // Deeper than Windows' current directory holds (MAX_PATH).
  const DeepFolder deep(folder.path(), 300);
  const struct {
    std::string argument;
    fs::path entered;
  } cases[] = {
      {"za\xC5\xBC\xC3\xB3\xC5\x82\xC4\x87", polish},  // relative to where it starts
      {bytesOf(polish / "a.txt"), polish},
      {bytesOf(deep.path()), deep.path()},
  };
  for (const auto& each : cases) {
    // Starting over matters: the first two cases both end in polish, so without this the second
    // would pass even if the call did nothing.
    fs::current_path(folder.path());
    toolkit::enterStartFolder(each.argument);
    EXPECT_TRUE(fs::equivalent(toolkit::currentFolder(), each.entered)) << each.argument;
  }
}

TEST(StartFolder, NothingOfThatNameIsReportedAndTheCurrentFolderStays) {
  TempFolder folder;
  fs::current_path(folder.path());
  // The empty argument counts as missing too, and its message ends in empty quotes.
  for (const std::string& missing : {std::string("gone"), std::string()}) {
    try {
      toolkit::enterStartFolder(missing);
      ADD_FAILURE() << "entered \"" << missing << "\"";
    } catch (const toolkit::Error& error) {
      EXPECT_EQ(std::string(error.what()), "no such folder: \"" + missing + "\"");
    }
    EXPECT_TRUE(fs::equivalent(toolkit::currentFolder(), folder.path()));
  }
}

}  // namespace

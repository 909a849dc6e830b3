// Renames that never replace, where the file system has no flag for it: by a
// hard link, and the old name dropped only while it still names the file.
#include "toolkit/core/rename_by_link.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "testing/core/temp_folder.h"
#include "testing/core/volume_without_rename_flags.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/system/renaming.h"

namespace fs = std::filesystem;
using toolkit::SystemError;
using Contents = std::map<std::string, std::string>;  // name: bytes, or "-> target" for a link

namespace {

Contents contentsOf(const fs::path& folder) {
  Contents contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (entry.is_symlink()) {
      contents[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      contents[name] = {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
  }
  return contents;
}

// An editor's save: the new text written aside, then renamed over the name.
void saveOver(const fs::path& folder, const std::string& name, const std::string& bytes) {
  std::ofstream(folder / ".editor-save", std::ios::binary) << bytes;
  fs::rename(folder / ".editor-save", folder / name);
}

// The system's calls, after whatever a test does first. An action may return
// an error for the call to fail with instead.
class ActingLinkCalls : public toolkit::LinkRenameCalls {
 public:
  std::function<SystemError(const std::string& name)> onLink;
  std::function<void(const std::string& name)> afterLink;
  std::function<SystemError(const std::string& from)> onRenameOver;

  SystemError link(int descriptor, const toolkit::Folder& folder,
                   const std::string& name) override {
    if (onLink) {
      if (const SystemError error = onLink(name)) return error;
    }
    const SystemError error = LinkRenameCalls::link(descriptor, folder, name);
    if (!error && afterLink) afterLink(name);
    return error;
  }
  SystemError renameOverPrivateName(const toolkit::Folder& folder, const std::string& from,
                                    const std::string& to) override {
    if (onRenameOver) {
      if (const SystemError error = onRenameOver(from)) return error;
    }
    return LinkRenameCalls::renameOverPrivateName(folder, from, to);
  }
};

}  // namespace

// from.txt is given the name to.txt while other programs act between the
// steps, or the system refuses one: nothing that was not moved is lost.
TEST(RenameByLink, NeverReplacesAndNeverDropsAFileSavedMeanwhile) {
  struct Case {
    const char* situation;
    std::function<void(ActingLinkCalls& calls, const fs::path& folder)> act;
    SystemError result;
    Contents after;
  };
  const Case cases[] = {
      {"nothing in the way", [](ActingLinkCalls&, const fs::path&) {}, {}, {{"to.txt", "moved"}}},
      {"the new name is taken",
       [](ActingLinkCalls&, const fs::path& folder) {
         std::ofstream(folder / "to.txt", std::ios::binary) << "kept";
       },
       SystemError::ofCode(EEXIST),
       {{"from.txt", "moved"}, {"to.txt", "kept"}}},
      {"the file system has no hard links",
       [](ActingLinkCalls& calls, const fs::path&) {
         calls.onLink = [](const std::string&) { return SystemError::ofCode(EPERM); };
       },
       SystemError::ofCode(EPERM),
       {{"from.txt", "moved"}}},
      {"a file is saved under the old name once the new one is linked",
       [](ActingLinkCalls& calls, const fs::path& folder) {
         calls.afterLink = [&folder](const std::string&) { saveOver(folder, "from.txt", "saved"); };
       },
       {},
       {{"from.txt", "saved"}, {"to.txt", "moved"}}},
      {"a file is saved under the new name once it is linked",
       [](ActingLinkCalls& calls, const fs::path& folder) {
         calls.afterLink = [&folder](const std::string&) { saveOver(folder, "to.txt", "saved"); };
       },
       {},
       {{"to.txt", "saved"}}},
      {"the old file is removed once the new name is linked",
       [](ActingLinkCalls& calls, const fs::path& folder) {
         calls.afterLink = [&folder](const std::string&) { fs::remove(folder / "from.txt"); };
       },
       {},
       {{"to.txt", "moved"}}},
      {"the old name cannot be taken from the file",
       [](ActingLinkCalls& calls, const fs::path&) {
         calls.onRenameOver = [](const std::string& from) {
           return from == "from.txt" ? SystemError::ofCode(EACCES) : SystemError();
         };
       },
       SystemError::ofCode(EACCES),
       {{"from.txt", "moved"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    TempFolder temp;
    const fs::path& folder = temp.path();
    temp.write("from.txt", "moved");
    ActingLinkCalls calls;
    c.act(calls, folder);
    const toolkit::Folder held(folder);

    EXPECT_EQ(toolkit::renameByLink(calls, held, "from.txt", "to.txt"), c.result);

    EXPECT_EQ(contentsOf(folder), c.after);
  }
}

// On a file system that refuses renameat2's flags, renameNoReplace still
// never replaces, and moves links as links.
TEST(RenameByLink, RenameNoReplaceOnAVolumeWithoutTheRenameFlags) {
  TempFolder temp;
  const VolumeWithoutRenameFlags volume(temp.path());
  if (!volume.mounted()) GTEST_SKIP() << "no volume without the rename flags: " << volume.whyNot();
  const fs::path& folder = volume.path();
  std::ofstream(folder / "from.txt") << "moved";
  std::ofstream(folder / "taken.txt") << "kept";
  fs::create_symlink("from.txt", folder / "link");
  ASSERT_TRUE(volume.refusesRenameFlags()) << "the test would prove nothing";
  const toolkit::Folder held(folder);

  EXPECT_EQ(toolkit::platform::renameNoReplace(held, "from.txt", "taken.txt"),
            SystemError::ofCode(EEXIST));
  EXPECT_EQ(toolkit::platform::renameNoReplace(held, "from.txt", "free.txt"), SystemError());
  EXPECT_EQ(toolkit::platform::renameNoReplace(held, "from.txt", "again.txt"),
            SystemError::ofCode(ENOENT));
  EXPECT_EQ(toolkit::platform::renameNoReplace(held, "link", "moved link"), SystemError());

  EXPECT_EQ(
      contentsOf(folder),
      (Contents{{"free.txt", "moved"}, {"moved link", "-> from.txt"}, {"taken.txt", "kept"}}));
}

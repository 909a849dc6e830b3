#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>

#include "testing/core/temp_folder.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/whole_file.h"

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

fs::perms permissionsOf(const fs::path& path) { return fs::symlink_status(path).permissions(); }

// Windows keeps only whether the file may be written (its read-only
// attribute).
void makeReadOnly(const fs::path& path) {
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::string temporaryName(int attempt) { return ".tmp-" + std::to_string(attempt); }

}  // namespace

// Whatever happens to the target while the copy is written, the save replaces
// only the file it checked: a target made read-only, turned into a link, or
// replaced by another file, or a name taken meanwhile, is left as it is and
// the save fails.
TEST(ReplaceFile, ReplacesOnlyTheFileItChecked) {
  struct Case {
    const char* situation;
    bool targetBefore;
    bool saved;
    std::function<void(TempFolder& folder, const fs::path& target)> meanwhile;
  };
  const Case cases[] = {
      {"replaced", true, true, [](TempFolder&, const fs::path&) {}},
      {"made read-only", true, false, [](TempFolder&, const fs::path& t) { makeReadOnly(t); }},
      {"became a link", true, false,
       [](TempFolder& folder, const fs::path& t) {
         fs::remove(t);
         fs::create_symlink(folder.path() / "outside.txt", t);
       }},
      {"another file took its place", true, false,
       [](TempFolder& folder, const fs::path& t) {
         fs::remove(t);
         folder.write("out/copy.txt", "new");
       }},
      {"the searched file took its place", true, false,
       [](TempFolder& folder, const fs::path& t) {
         fs::rename(folder.path() / "searched.txt", t);
       }},
      {"created", false, true, [](TempFolder&, const fs::path&) {}},
      {"created read-only meanwhile", false, false,
       [](TempFolder& folder, const fs::path& t) {
         folder.write("out/copy.txt", "new");
         makeReadOnly(t);
       }},
      {"created meanwhile", false, false,
       [](TempFolder& folder, const fs::path&) { folder.write("out/copy.txt", "new"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.situation);
    // Wine makes no symbolic links (and Windows only for administrators). And
    // while the save holds the target open, Windows lets no other file take
    // its name (a rename over it fails; wine writes a new file of that name
    // into the held one).
    if (toolkit::platform::kWindows &&
        (std::string_view(c.situation) == "became a link" ||
         std::string_view(c.situation) == "another file took its place" ||
         std::string_view(c.situation) == "the searched file took its place")) {
      continue;
    }
    TempFolder folder;
    fs::create_directory(folder.path() / "out");
    const auto outside = folder.write("outside.txt", "outside");
    const auto searched = folder.write("searched.txt", "searched");
    const fs::path target = folder.path() / "out" / "copy.txt";
    fs::perms permissionsBefore{};
    if (c.targetBefore) {
      folder.write("out/copy.txt", "old");
      fs::permissions(target,
                      fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
      permissionsBefore = permissionsOf(target);
    }
    std::string before;
    bool linkBefore = false;

    const int error =
        toolkit::platform::replaceFile(target, "bytes", searched.string(), temporaryName, [&] {
          c.meanwhile(folder, target);
          linkBefore = fs::is_symlink(target);
          if (fs::exists(fs::symlink_status(target)) && !linkBefore) {
            before = toolkit::readWholeFile(target);
          }
        });

    EXPECT_EQ(error == 0, c.saved) << error;
    EXPECT_EQ(namesIn(folder.path() / "out"), std::set<std::string>{"copy.txt"});
    EXPECT_EQ(toolkit::readWholeFile(outside), "outside");
    if (c.saved) {
      EXPECT_EQ(toolkit::readWholeFile(target), "bytes");
      if (c.targetBefore) {
        EXPECT_EQ(permissionsOf(target), permissionsBefore);
      }
    } else if (linkBefore) {
      std::error_code noLink;
      EXPECT_EQ(fs::read_symlink(target, noLink), outside);
    } else {
      EXPECT_EQ(toolkit::readWholeFile(target), before);
      EXPECT_NE(before, "bytes");
    }
  }
}

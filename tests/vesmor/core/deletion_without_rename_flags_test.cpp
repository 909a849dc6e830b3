// Deletions on a volume that refuses renameat2's flags, as some network file
// systems do: a copy is still set aside and put back without ever replacing
// a file that took its name.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "testing/core/temp_folder.h"
#include "testing/core/volume_without_rename_flags.h"
#include "tests/vesmor/core/button1_click.h"
#include "tests/vesmor/core/folder_actions.h"

namespace {

const std::string kText = "Ala ma kota\r\nkot ma Ale\r\n";
const std::string kOther = "Ola ma psa\r\npies ma Ole\r\n";  // as long as kText

void write(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// As editors save: a fresh file renamed over the name.
void saveOver(const fs::path& file, const std::string& bytes) {
  write(file.parent_path() / ".fresh", bytes);
  fs::rename(file.parent_path() / ".fresh", file);
}

}  // namespace

// a.txt and b.txt hold one text, c.txt another; b.txt is the candidate of
// a.txt's turn.
TEST(DeletionWithoutRenameFlags, SetsAsideAndPutsBackWithoutReplacing) {
  TempFolder temp;
  const VolumeWithoutRenameFlags volume(temp.path());
  if (!volume.mounted()) GTEST_SKIP() << "no volume without the rename flags: " << volume.whyNot();
  ASSERT_TRUE(volume.refusesRenameFlags()) << "the test would prove nothing";

  struct Case {
    std::string title;
    std::function<void(const fs::path& folder)> whenSetAside;
    std::function<void(const fs::path& folder)> whenPutBack;
    Contents after;
    std::vector<std::string> deleted;
  };
  const std::vector<Case> cases = {
      {"nothing else happens", nullptr, nullptr, {{"a.txt", kText}, {"c.txt", kOther}}, {"b.txt"}},
      {"the candidate is replaced as it is set aside",
       [](const fs::path& f) { saveOver(f / "b.txt", "unique"); },
       nullptr,
       {{"a.txt", kText}, {"b.txt", "unique"}, {"c.txt", kOther}},
       {}},
      {"the kept file is replaced, and the candidate's name taken meanwhile",
       [](const fs::path& f) { saveOver(f / "a.txt", "changed"); },
       [](const fs::path& f) { write(f / "b.txt", "new"); },
       {{"a.txt", "changed"}, {"b.txt", "new"}, {"c.txt", kOther}, {"vesmor-#-#-b.txt", kText}},
       {}},
  };
  int number = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title);
    const fs::path folder = volume.path() / std::to_string(number++);
    fs::create_directory(folder);
    write(folder / "a.txt", kText);
    write(folder / "b.txt", kText);
    write(folder / "c.txt", kOther);
    ActingFolderCalls calls;
    int setAside = 0, putBack = 0;
    calls.onRename = [&](const std::string& from, const std::string& to) {
      if (from == "b.txt" && isPrivate(to) && setAside++ == 0 && c.whenSetAside) {
        c.whenSetAside(folder);
      }
      if (isPrivate(from) && to == "b.txt" && putBack++ == 0 && c.whenPutBack) {
        c.whenPutBack(folder);
      }
      return toolkit::SystemError();
    };
    vesmor::PassRecorder ops(toolkit::readFileList(folder, "*.txt"));

    const Button1Click click = clickButton1(ops, calls);

    EXPECT_EQ(click.error, "");
    EXPECT_EQ(ops.deletedNames(), c.deleted);
    EXPECT_EQ(contentsOf(folder), c.after);
  }
}

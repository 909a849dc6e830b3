// Files set aside by a Vesmor that crashed come back on the volumes users
// really have: a disk mounted again under another device number, FAT and
// exFAT sticks that number their files afresh at each mount, and a disk as a
// power cut leaves it. Each volume is an image mounted in the test's own
// mount namespace; the tests need the superuser and skip without it.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "testing/core/temp_folder.h"
#include "testing/core/volume_image.h"
#include "tests/vesmor/core/crashing_vesmor.h"
#include "tests/vesmor/core/folder_actions.h"
#include "toolkit/core/folder_listing.h"
#include "vesmor/core/leftover_restore.h"

using Names = std::vector<std::string>;

namespace {

const std::string kText = "Ala ma kota\n";

Names listedAfterRestoring(vesmor::DeletionJournal& journal, const fs::path& folder) {
  toolkit::Folder held(folder);
  vesmor::restoreLeftovers(journal, vesmor::systemFolderCalls(), held);
  return toolkit::readFileList(std::move(held), "*.txt").names;
}

// What a file system does at its next commit, or at any program's fsync: the
// names changed until now reach the disk, data not yet placed may not.
void commitNow(const fs::path& volume) {
  const int fd = ::open((volume / "commit").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::write(fd, "!", 1), 1);
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

TEST(LeftoverRestore, ComesBackOnAVolumeMountedAgainAndOnReplugedSticks) {
  std::string whyNot;
  if (!enterPrivateMounts(whyNot)) GTEST_SKIP() << whyNot;
  struct Case {
    const char* title;
    VolumeImage::Kind kind;
  };
  for (const Case& c :
       {Case{"ext4 on another loop device", VolumeImage::Kind::kExt4},
        Case{"FAT", VolumeImage::Kind::kFat}, Case{"exFAT", VolumeImage::Kind::kExFat}}) {
    SCOPED_TRACE(c.title);
    auto volume = VolumeImage::make(c.kind, whyNot);
    if (!volume) GTEST_SKIP() << whyNot;
    const fs::path folder = volume->root() / "teksty";
    fs::create_directory(folder);
    TempFolder state;
    for (const char* name : {"a.txt", "b.txt"}) {
      std::ofstream(folder / name, std::ios::binary) << kText;
    }
    { CrashingVesmor crashed(folder, state.path(), false); }
    ASSERT_TRUE(volume->mount(whyNot)) << whyNot;  // unplugged and plugged in again
    vesmor::DeletionJournal journal(state.path());

    EXPECT_EQ(listedAfterRestoring(journal, folder), (Names{"a.txt", "b.txt"}));
    EXPECT_EQ(contentsOf(folder), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
  }
}

// The power goes the moment the copy has its private name on the disk,
// before the journal's line about it got there.
TEST(LeftoverRestore, ComesBackAfterAPowerCut) {
  std::string whyNot;
  if (!enterPrivateMounts(whyNot)) GTEST_SKIP() << whyNot;
  auto volume = VolumeImage::make(VolumeImage::Kind::kExt4, whyNot);
  if (!volume) GTEST_SKIP() << whyNot;
  const fs::path folder = volume->root() / "teksty";
  const fs::path state = volume->root() / "state";
  fs::create_directories(folder);
  fs::create_directories(state);
  for (const char* name : {"a.txt", "b.txt"}) std::ofstream(folder / name) << kText;
  ::sync();  // the user's files were on the disk long before
  fs::path disk;
  {
    const fs::path root = volume->root();
    CrashingVesmor crashed(folder, state, true, [root] { commitNow(root); });
    disk = volume->copyAsTheDiskHoldsIt();
  }
  ASSERT_TRUE(volume->mountImage(disk, whyNot)) << whyNot;  // the machine starts again
  vesmor::DeletionJournal journal(state);

  EXPECT_EQ(listedAfterRestoring(journal, folder), (Names{"a.txt", "b.txt"}));
  EXPECT_EQ(contentsOf(folder), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
}

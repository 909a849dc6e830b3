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
#include "vesmor/core/journal_reading.h"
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
  // The FUSE drivers of FAT and exFAT can neither rename without replacing
  // nor link: the copy comes back under a name that replaces nothing.
  struct Case {
    const char* title;
    VolumeImage::Kind kind;
    const char* cameBackAs;
  };
  for (const Case& c : {Case{"ext4 on another loop device", VolumeImage::Kind::kExt4, "b.txt"},
                        Case{"FAT", VolumeImage::Kind::kFat, "vesmor-#-#-b.txt"},
                        Case{"exFAT", VolumeImage::Kind::kExFat, "vesmor-#-#-b.txt"}}) {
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

    Names listed = listedAfterRestoring(journal, folder);
    for (auto& name : listed) name = shownAs(name);
    EXPECT_EQ(listed, (Names{"a.txt", c.cameBackAs}));
    EXPECT_EQ(contentsOf(folder), (Contents{{"a.txt", kText}, {c.cameBackAs, kText}}));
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

// A journal whose disk is full lets nothing leave its folder, even when the
// line it could not write is cut after its first bytes (the last block of
// the file had room for them); once there is room again, the next lines
// stand whole after the cut one.
TEST(DeletionJournal, AFullDiskStopsTheClickAndLeavesNoLineToSwallowTheNext) {
  std::string whyNot;
  if (!enterPrivateMounts(whyNot)) GTEST_SKIP() << whyNot;
  auto volume = VolumeImage::make(VolumeImage::Kind::kExt4, whyNot);
  if (!volume) GTEST_SKIP() << whyNot;
  const fs::path state = volume->root() / "state";
  fs::create_directories(state / "sessions");
  // A journal with room for a few bytes only in its last block.
  std::string bytes = vesmor::DeletionJournal::kHeader;
  bytes += "#" + std::string(2 * 4096 - 10 - bytes.size() - 2, '-') + "\n";
  { std::ofstream(state / "deletions.log", std::ios::binary) << bytes; }
  {
    std::ofstream filler(volume->root() / "filler", std::ios::binary);
    const std::string block(1 << 16, 'x');
    while (filler.write(block.data(), block.size())) {
    }
    filler.clear();
    for (char one = 'x'; filler.write(&one, 1);) {
    }
  }
  ::sync();
  TempFolder folder;
  folder.write("a.txt", kText);
  folder.write("b.txt", kText);
  {
    vesmor::DeletionJournal full(state);
    vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
    const Button1Click click = clickButton1(ops, vesmor::systemFolderCalls(), full);
    EXPECT_EQ(click.error, "Cannot write the journal of deletions \"" + full.file().string() +
                               "\". No space left on device");
    EXPECT_EQ(contentsOf(folder.path()), (Contents{{"a.txt", kText}, {"b.txt", kText}}));
  }
  EXPECT_EQ(fs::file_size(state / "deletions.log"), 2 * 4096u) << "no line was cut";
  fs::remove(volume->root() / "filler");
  vesmor::DeletionJournal journal(state);
  vesmor::PassRecorder ops(toolkit::readFileList(folder.path(), "*.txt"));
  ASSERT_EQ(clickButton1(ops, vesmor::systemFolderCalls(), journal).error, "");

  std::vector<std::string> events;
  vesmor::forEachJournalRecord(journal.file(), [&](const std::vector<std::string>& fields) {
    events.push_back(fields[1] + " " + fields[6]);
  });
  EXPECT_EQ(events, (Names{"session ", "set aside b.txt", "deleted b.txt"}));
}

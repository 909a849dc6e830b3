/*
 * Checks the drive box alone and then wired to a directory list and a file list. In that chain a
 * pick calls drives.onChange, which sets the folder list's drive; that raises folders.onChange,
 * which sets the file list's folder, and this in turn changes the process's current directory.
 * Each handler runs inside the one before, so an error in an inner step unwinds the outer ones.
 * The current directory is shared state: a box picks its starting volume from it, so the fixture
 * sets it before a box is created.
 */
#include "toolkit/widgets/drive_combo_box.h"

#include <gtest/gtest.h>

#include <QTest>

#include "testing/core/temp_folder.h"
#include "tests/toolkit/widgets/browser_test_support.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/widgets/directory_list_box.h"
#include "toolkit/widgets/file_list_box.h"

namespace fs = std::filesystem;
using toolkit::TDriveComboBox;

namespace {

// Two volumes: the temporary folders' root holding the first folder, where the test starts, and a
// second folder that stands for another volume.
class DriveComboBoxTest : public ::testing::Test {
 protected:
  DriveComboBoxTest() {
    fs::current_path(first.path());
    first.write("a.txt", "a");
    second.write("b.txt", "b");
    second.write("c.txt", "c");
  }

  std::vector<toolkit::Volume> volumes() const {
    return {{tempRoot(), "System"}, {second.path(), "Drugi"}};
  }

  TempFolder first;
  TempFolder second;
  EventLog log;
};

// Brackets frame a label only: a volume without one is its folder alone.
TEST_F(DriveComboBoxTest, ShowsEachVolumeWithItsLabelInLowerCase) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows lists drive letters, not mounts";
  TDriveComboBox drives;
  drives.setVolumes({{tempRoot(), "Root FS"}, {"/media/usb", "MY DISK"}, {"/mnt/x", ""}});
  ASSERT_EQ(drives.count(), 3);
  EXPECT_EQ(drives.itemText(0), "/ [root fs]");
  EXPECT_EQ(drives.itemText(1), "/media/usb [my disk]");
  EXPECT_EQ(drives.itemText(2), "/mnt/x");
}

TEST_F(DriveComboBoxTest, StartsOnTheVolumeOfTheCurrentDirectory) {
  TDriveComboBox drives;
  drives.setVolumes(volumes());
  EXPECT_EQ(drives.drive(), tempRoot());

  // Both volumes contain this folder, since the second lies below the temporary folders' root; the
  // nearer one is chosen.
  fs::current_path(second.path());
  TDriveComboBox onSecond;
  onSecond.setVolumes(volumes());
  EXPECT_EQ(onSecond.drive(), second.path());
}

TEST_F(DriveComboBoxTest, FirstShowRaisesChangeOnce) {
  TDriveComboBox drives;
  drives.onChange = log.record("change");
  drives.show();
  drives.hide();
  // The second show adds no event, so the log holds a single change.
  drives.show();
  EXPECT_EQ(log.take(), (std::vector<std::string>{"change"}));
}

TEST_F(DriveComboBoxTest, EachPickByKeyboardRaisesChange) {
  TDriveComboBox drives;
  drives.setVolumes(volumes());
  drives.onChange = [&](QObject* sender) {
    EXPECT_EQ(sender, &drives);
    log.calls.push_back("change " + drives.drive().string());
  };
  QTest::keyClick(&drives, Qt::Key_Down);
  QTest::keyClick(&drives, Qt::Key_Up);
  EXPECT_EQ(log.take(), (std::vector<std::string>{"change " + second.path().string(),
                                                  "change " + tempRoot().string()}));
}

TEST_F(DriveComboBoxTest, SetDriveRaisesOnlyOnAChangeAndLetsErrorsThrough) {
  TDriveComboBox drives;
  drives.setVolumes(volumes());
  drives.onChange = [](QObject*) { throw toolkit::Error("boom"); };
  // The handler throws on any event, so not throwing proves that none was raised.
  EXPECT_NO_THROW(drives.setDrive(tempRoot()));
  EXPECT_NO_THROW(drives.setDrive(first.path()));  // lies on the root too
  // The folder need not exist: it is matched to the volume that holds it. The new drive is already
  // in place when the handler throws, so it stays after the error.
  EXPECT_THROW(drives.setDrive(second.path() / "inner"), toolkit::Error);
  EXPECT_EQ(drives.drive(), second.path());
}

// The window's wiring: a pick nests every handler inside it, and a volume that
// cannot be read ends the chain with its error while the browser stays put.
class DriveChainTest : public DriveComboBoxTest {
 protected:
  DriveChainTest() {
    auto all = volumes();
    all.push_back({missing, "pusty"});
    drives.setVolumes(all);
    folders.setVolumes(all);
    // Read before the handlers are set, so this first reading leaves no entry in the log. The one
    // file is a.txt of the current directory.
    files.readIfNeverRead();
    EXPECT_EQ(files.count(), 1);

    drives.onChange = [this](QObject*) {
      log.calls.push_back("drive");
      folders.setDrive(drives.drive());
      log.calls.push_back("drive done");
    };
    folders.onChange = [this](QObject*) {
      log.calls.push_back("folder");
      files.setDirectory(folders.directory());
      log.calls.push_back("folder done");
    };
    files.onChange = [this](QObject*) {
      log.calls.push_back("files " + std::to_string(files.count()));
    };
  }

  const fs::path missing = first.path() / "no-medium";
  TDriveComboBox drives;
  toolkit::TDirectoryListBox folders;
  toolkit::TFileListBox files;
  ReportedErrors errors;
};

TEST_F(DriveChainTest, APickRunsTheHandlersNestedInsideIt) {
  QTest::keyClick(&drives, Qt::Key_Down);
  // "files 2" counts b.txt and c.txt of the second folder; the "done" entries come in reverse
  // order because each setter returns only after its handler has.
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"drive", "folder", "files 2", "folder done", "drive done"}));
  EXPECT_EQ(fs::current_path(), second.path());

  QTest::keyClick(&drives, Qt::Key_Up);
  EXPECT_EQ(log.take(),
            (std::vector<std::string>{"drive", "folder", "files 1", "folder done", "drive done"}));
  // The root volume reopens the folder it last showed, not its root.
  EXPECT_EQ(folders.directory(), first.path());
  EXPECT_EQ(fs::current_path(), first.path());

  QTest::keyClick(&drives, Qt::Key_Up);  // nothing above: no pick
  EXPECT_TRUE(log.take().empty());
  EXPECT_TRUE(errors.messages.empty());
}

TEST_F(DriveChainTest, AnUnreadableVolumeReportsItsErrorAndChangesNothingElse) {
  QTest::keyClick(&drives, Qt::Key_End);
  // The "drive done" entry is absent because setDrive threw; the error left the handler and went
  // to the reporter.
  EXPECT_EQ(log.take(), (std::vector<std::string>{"drive"}));
  EXPECT_EQ(errors.messages, (std::vector<std::string>{"File not found"}));
  EXPECT_EQ(drives.drive(), missing);  // still shows the pick
  EXPECT_EQ(folders.directory(), first.path());
  EXPECT_EQ(files.directory(), first.path());
  EXPECT_EQ(files.count(), 1);
  EXPECT_EQ(fs::current_path(), first.path());
}

}  // namespace

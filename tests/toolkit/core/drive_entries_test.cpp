// The drive selector's entries: Windows' drive letters by their kinds, and
// mounted volumes elsewhere. Both are written the same on every system.

#include <gtest/gtest.h>

#include <algorithm>

#include "toolkit/core/system/drives.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"
#include "toolkit/core/volumes.h"

using toolkit::Volume;
using Kind = toolkit::platform::Drive::Kind;

TEST(DriveEntryText, DriveLettersByKindAndMountsByFolder) {
  const struct {
    const char* title;
    toolkit::platform::Drive drive;
    // Fixed, CD and RAM drives have brackets even around an empty label. Removable and unknown
    // drives show their letter alone, whatever their label, and a network drive shows its share.
    const char* text;
  } drives[] = {
      {"fixed", {'C', Kind::kFixed, "SYSTEM", ""}, "c: [system]"},
      {"fixed, Polish label",
       {'D', Kind::kFixed, "Dane \xc5\x81\xc3\x93\xc5\xbb", ""},
       "d: [dane \xc5\x82\xc3\xb3\xc5\xbc]"},
      {"fixed, no label", {'E', Kind::kFixed, "", ""}, "e: []"},
      {"CD without a medium", {'F', Kind::kCdRom, "", ""}, "f: []"},
      {"RAM", {'R', Kind::kRam, "Ram", ""}, "r: [ram]"},
      {"removable", {'A', Kind::kRemovable, "STICK", ""}, "a:"},
      {"network", {'N', Kind::kNetwork, "", "\\\\SERWER\\Dokumenty"}, "n: \\\\serwer\\dokumenty"},
      {"unknown", {'Z', Kind::kUnknown, "x", ""}, "z:"},
  };
  for (const auto& d : drives) {
    SCOPED_TRACE(d.title);
    // The drives are turned into volumes one at a time, so a failure concerns the traced title
    // alone. The size has to be asserted first, because front() of an empty vector is undefined.
    const std::vector<Volume> volumes = toolkit::driveVolumes({d.drive});
    ASSERT_EQ(volumes.size(), 1u);
    // Everything is shown in lower case, also beyond ASCII: the label's bytes C5 81 C3 93 C5 BB
    // come out as C5 82 C3 B3 C5 BC.
    EXPECT_EQ(toolkit::driveEntryText(volumes.front()).toStdString(), d.text);
  }
  EXPECT_EQ(toolkit::driveEntryText(Volume("/media/usb", "MY DISK")).toStdString(),
            "/media/usb [my disk]");
  // A mounted volume without a label gets no brackets, unlike the fixed drive above that reads "e:
  // []".
  EXPECT_EQ(toolkit::driveEntryText(Volume("/mnt/x", "")).toStdString(), "/mnt/x");
}

TEST(DriveVolumes, EachDriveIsItsRootInLetterOrder) {
  const auto volumes =
      toolkit::driveVolumes({{'A', Kind::kRemovable, "", ""}, {'C', Kind::kFixed, "System", ""}});
  ASSERT_EQ(volumes.size(), 2u);
  // The root is the letter with a colon and a backslash on every system, since the drives are
  // passed in rather than asked for.
  EXPECT_EQ(toolkit::platform::bytesOf(volumes[0].root), "A:\\");
  EXPECT_EQ(toolkit::platform::bytesOf(volumes[1].root), "C:\\");
  EXPECT_EQ(volumes[1].label, "System");
  EXPECT_EQ(volumes[1].driveKind, Kind::kFixed);
  if (toolkit::platform::kWindows) {
    // The machine's own drives: C: is there, a fixed drive, and the list is
    // in letter order.
    const auto mine = toolkit::mountedVolumes();
    ASSERT_FALSE(mine.empty());
    EXPECT_TRUE(std::is_sorted(mine.begin(), mine.end(),
                               [](const Volume& a, const Volume& b) { return a.root < b.root; }));
    // The bracket is part of the search: a removable drive would read "c:" and a network drive
    // would go on with its share, so neither is found here.
    const auto c = std::find_if(mine.begin(), mine.end(), [](const Volume& v) {
      return toolkit::driveEntryText(v).startsWith(QStringLiteral("c: ["));
    });
    EXPECT_NE(c, mine.end());
  }
}

// The names Linux writes escaped: the mount table's lines and the links of
// the labelled devices.

#include "toolkit/core/mount_table.h"

#include <gtest/gtest.h>

#include "toolkit/core/device_label_name.h"

TEST(ParseMountTable, ReadsFolderTypeAndSourceOfEveryWholeLine) {
  const std::string table =
      "32 2 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
      // optional fields before the "-"
      "60 32 8:17 / /media/usb rw,nosuid shared:7 master:1 - vfat /dev/sdb1 rw,fmask=0022\n"
      // a blank, a tab, a backslash and a line break, all escaped
      "61 32 0:45 / /media/with\\040blank\\011tab\\134back\\012line rw - fuse.sshfs "
      "user@host:/my\\040files rw\n"
      // a bind mount of a folder inside a file system
      "62 32 254:0 /srv/data /mnt/data rw - ext4 /dev/vda rw\n"
      // cut short, no "-", empty: left out
      "63 32 0:46 / /mnt/cut rw - tmpfs\n"
      "64 32 0:47 / /mnt/nodash rw tmpfs tmpfs rw\n"
      "\n"
      // a backslash that is no escape stays, and so does the last line
      // without its line break
      "65 32 0:48 / /mnt/a\\b\\04 rw - nfs4 server:/export rw";
  const auto entries = toolkit::parseMountTable(table);
  std::vector<std::vector<std::string>> read;
  read.reserve(entries.size());
  for (const auto& entry : entries) {
    read.push_back({entry.root.string(), entry.fileSystemType, entry.source});
  }
  const std::vector<std::vector<std::string>> expected = {
      {"/", "ext4", "/dev/vda"},
      {"/media/usb", "vfat", "/dev/sdb1"},
      {"/media/with blank\ttab\\back\nline", "fuse.sshfs", "user@host:/my files"},
      {"/mnt/data", "ext4", "/dev/vda"},
      {"/mnt/a\\b\\04", "nfs4", "server:/export"},
  };
  EXPECT_EQ(read, expected);
}

TEST(LabelOfLinkName, WritesEscapedBytesBack) {
  const struct {
    const char* name;
    const char* label;
  } cases[] = {
      {"SYSTEM", "SYSTEM"},
      {"Dane\\x20\xc5\x81\xc3\xb3\x64\xc5\xba", "Dane \xc5\x81\xc3\xb3\x64\xc5\xba"},
      {"a\\x2fb\\x5C", "a/b\\"},
      {"not\\xzz\\x2", "not\\xzz\\x2"},
      {"\\\\x20", "\\ "},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(toolkit::labelOfLinkName(c.name), c.label) << c.name;
  }
}

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace toolkit {

// One line of the system's table of mounts.
struct MountTableEntry {
  std::filesystem::path root;  // the folder it is mounted on
  std::string fileSystemType;  // "ext4", "fuse.sshfs", ...
  std::string source;          // the device, share or name it was mounted from
};

// The mounts of Linux's mount table (the text of /proc/self/mountinfo), in
// the table's order, their blanks and backslashes written back from the
// table's octal escapes ("\040"). Lines that are not whole are left out.
std::vector<MountTableEntry> parseMountTable(std::string_view text);

}  // namespace toolkit

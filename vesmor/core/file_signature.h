#pragma once

#include <cstdint>
#include <string>

#include "toolkit/core/whole_file.h"

namespace vesmor {

// What tells one state of a listed name from another without reading it: the
// file it leads to (after following links) with its size, its write and
// change times and its permission bits, and, when the name is a symbolic link,
// which link it is (a link is never changed, only replaced). A name whose
// signature is unchanged is taken to hold the same text.
struct FileSignature {
  toolkit::FileStatus file;
  std::uint64_t linkDevice = 0;
  std::uint64_t linkInode = 0;  // 0 unless the name is a symbolic link

  bool operator==(const FileSignature&) const = default;
  bool nameIsLink() const { return linkInode != 0; }
  bool sameFileAs(const FileSignature& other) const { return file.sameFileAs(other.file); }
  // The link itself, or the file when the name is none: what the name holds.
  bool nameHolds(const toolkit::FileStatus& status) const {
    return nameIsLink() ? status.device == linkDevice && status.inode == linkInode
                        : status.sameFileAs(file);
  }
};

// The signature of the named file as it is now; false when it cannot be looked
// up. One look-up for a name that is no link.
bool currentSignature(const toolkit::Folder& folder, const std::string& name,
                      FileSignature& signature);

// Whether the file counts as read-only: its owner-write bit is off, or the
// user may not write it. The mode bits are checked first, because the
// superuser may write any file.
bool isReadOnly(const toolkit::Folder& folder, const std::string& name,
                const FileSignature& signature);

}  // namespace vesmor

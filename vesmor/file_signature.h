#pragma once

#include <string>

#include "whole_file.h"

namespace vesmor {

// What tells one state of a listed name from another without reading it: the
// file it leads to (after following links) with its size, its write and
// change times and its permission bits, and, when the name is a symbolic link,
// the link itself. A name whose signature is unchanged is taken to hold the
// same text.
struct FileSignature {
  toolkit::FileStatus file;
  bool nameIsLink = false;
  toolkit::FileStatus link;  // the link's own status; empty unless nameIsLink

  bool operator==(const FileSignature&) const = default;
  bool sameFileAs(const FileSignature& other) const { return file.sameFileAs(other.file); }
};

// The signature of the named file as it is now; false when it cannot be looked
// up. One look-up for a name that is no link.
bool currentSignature(const std::string& name, FileSignature& signature);

// Whether the file counts as read-only: its owner-write bit is off, or the
// user may not write it. The mode bits are checked first, because the
// superuser may write any file.
bool isReadOnly(const std::string& name, const FileSignature& signature);

}  // namespace vesmor

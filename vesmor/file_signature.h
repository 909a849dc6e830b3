#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace vesmor {

// What tells one state of a file from another without reading it: which file
// it is (after following links), its size, its write and change times and its
// permission bits. A file whose signature is unchanged is taken to hold the
// same text.
struct FileSignature {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint32_t mode = 0;

  bool operator==(const FileSignature&) const = default;
  bool sameFileAs(const FileSignature& other) const {
    return device == other.device && inode == other.inode;
  }
};

// The signature of the named file as it is now, following links; nothing when
// it cannot be looked up.
std::optional<FileSignature> currentSignature(const std::string& name);

// The signature of a file opened for reading (a descriptor, or on Windows a
// HANDLE passed as a pointer); nothing when it cannot be looked up.
#ifdef _WIN32
std::optional<FileSignature> signatureOfOpenFile(void* handle);
#else
std::optional<FileSignature> signatureOfOpenFile(int descriptor);
#endif

// Whether the file counts as read-only: its owner-write bit is off, or the
// user may not write it. The mode bits are checked first, because the
// superuser may write any file.
bool isReadOnly(const std::string& name, const FileSignature& signature);

}  // namespace vesmor

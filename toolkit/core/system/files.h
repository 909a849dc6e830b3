#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "toolkit/core/system/system_error.h"

namespace toolkit {

class Folder;

// What tells one state of a file from another without reading it.
struct FileStatus {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint32_t mode = 0;   // type and permission bits (on Windows: the attributes)
  std::uint32_t owner = 0;  // the owning user (0 on Windows)

  bool operator==(const FileStatus&) const = default;
  bool sameFileAs(const FileStatus& other) const {
    return device == other.device && inode == other.inode;
  }
};

}  // namespace toolkit

// Files: their status, opening them for reading and reading them. Every name
// is looked up in the folder given with it (see folder.h); an absolute name
// stands for itself.
namespace toolkit::platform {

// The status of the opened file behind a descriptor, or the named file's
// (links followed or not); false when it cannot be had.
[[nodiscard]] bool statusOfDescriptor(int descriptor, FileStatus& status);
[[nodiscard]] bool statusOfName(const Folder& folder, const std::string& name, bool followLinks,
                                FileStatus& status);
// The status of the folder itself; false when it cannot be had.
[[nodiscard]] bool statusOfFolder(const Folder& folder, FileStatus& status);
bool isRegularFile(int descriptor, const FileStatus& status);
bool isFolder(const FileStatus& status);
// Whether a status is that of a symbolic link (statusOfName without following).
bool isLinkStatus(const FileStatus& status);
// Whether the file is read-only to its user: the owner's write bit is off
// (the read-only attribute on Windows) or the user may not write it.
bool isReadOnly(const Folder& folder, const std::string& name, const FileStatus& status);
// The time now on the clock that FileStatus's times come from.
std::int64_t fileClockNowNs();

// What the symbolic link of that name points to, as written in the link;
// nothing when it is no link or cannot be read.
std::optional<std::string> linkTarget(const Folder& folder, const std::string& name);
// The statuses of what a name leads to, link by link, without following any:
// the name itself first, then every link its chain passes through and the
// file at its end, at most `longest` steps. Relative link targets count from
// the folder the link is in. A chain that breaks or loops ends early.
std::vector<FileStatus> linkChain(const Folder& folder, const std::string& name,
                                  std::size_t longest);

// The error a file that is no regular file (a FIFO, socket or device) is
// refused with: an operation not supported ("Operation not supported" on
// POSIX systems).
inline SystemError notARegularFile() { return SystemError::of(SystemError::Kind::kNotSupported); }
// Opens the file for reading without ever waiting (on Windows others may
// read it meanwhile, not write it; with othersMayWrite a file that another
// program has open for writing is opened all the same, letting it go on
// writing): no error and its descriptor, or the error and -1. Without
// followLinks a name that is a symbolic link fails as a kLink.
SystemError openForReading(const Folder& folder, const std::string& name, bool followLinks,
                           int& descriptor, bool othersMayWrite = false);
// Reads up to count bytes at the offset: no error and the number read (0 at
// the end), or the error.
SystemError readAt(int descriptor, char* into, std::size_t count, std::size_t offset,
                   std::size_t& read);
void closeDescriptor(int descriptor);
// The most files the process may hold open at once, raised to what the
// system allows first; 0 where files are not to be held open for later.
std::size_t openFilesAllowed();

}  // namespace toolkit::platform

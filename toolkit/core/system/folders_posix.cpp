/*
 * Enters, holds and lists folders through descriptors. A folder held by openFolder serves only for
 * looking names up, so both listing functions go through openEntries, which opens a second,
 * readable descriptor for the length of one listing.
 */
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include "toolkit/core/folder.h"
#include "toolkit/core/system/folders.h"

namespace fs = std::filesystem;

namespace toolkit::platform {

SystemError enterFolder(const fs::path& folder) {
  return SystemError::lastUnless(::chdir(folder.c_str()) == 0);
}

fs::path currentFolder() {
  std::error_code error;
  // The overload with an error code does not throw, for instance when the current directory has
  // been deleted.
  fs::path folder = fs::current_path(error);
  return error ? fs::path() : folder;
}

// O_PATH: the descriptor only names the folder, so a folder that may be
// searched but not read can be held too.
SystemError openFolder(const fs::path& folder, int& descriptor) {
  descriptor = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  return SystemError::lastUnless(descriptor >= 0);
}

void closeFolder(int descriptor) {
  if (descriptor >= 0) ::close(descriptor);
}

namespace {

// The folder opened for reading its entries; nullptr with errno set.
DIR* openEntries(const Folder& folder) {
  // An O_PATH descriptor cannot be read from, so "." is opened anew relative to it. The new
  // descriptor also has its own read position, so listings of one folder do not disturb each
  // other.
  const int fd =
      ::openat(folder.descriptor(), folder.descriptor() < 0 ? folder.path().c_str() : ".",
               O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  DIR* entries = ::fdopendir(fd);
  // fdopendir takes over the descriptor only when it succeeds; after a failure it is closed here,
  // with errno kept for the caller across the close.
  if (!entries) {
    const int error = errno;
    ::close(fd);
    errno = error;
  }
  return entries;
}

}  // namespace

SystemError readFolder(const Folder& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  DIR* found = openEntries(folder);
  if (!found) return SystemError::last();
  const int fd = ::dirfd(found);
  // readdir returns null both at the end and on an error, and only errno tells them apart. It is
  // cleared before each call because the fstatat below may have set it, as a dangling link does.
  for (errno = 0; const dirent* entry = ::readdir(found); errno = 0) {
    const std::string_view name(entry->d_name);
    if (name == "." || name == "..") continue;
    FolderEntry& added = entries.emplace_back();
    added.name = name;
    unsigned char type = entry->d_type;
    struct stat info {};
    // Only links and entries of unreported type cost a status call. A dangling link keeps DT_LNK
    // and so ends up as kOther.
    if ((type == DT_LNK || type == DT_UNKNOWN) && ::fstatat(fd, entry->d_name, &info, 0) == 0) {
      type = S_ISREG(info.st_mode) ? DT_REG : S_ISDIR(info.st_mode) ? DT_DIR : DT_UNKNOWN;
    }
    added.kind = type == DT_REG   ? FolderEntry::Kind::kFile
                 : type == DT_DIR ? FolderEntry::Kind::kFolder
                                  : FolderEntry::Kind::kOther;
  }
  // Taken before closedir, which may change errno.
  const SystemError error = SystemError::last();
  ::closedir(found);
  return error;
}

std::vector<std::string> namesStartingWith(const Folder& folder, std::string_view prefix) {
  std::vector<std::string> names;
  DIR* entries = openEntries(folder);
  if (!entries) return names;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string_view name(entry->d_name);
    if (name.substr(0, prefix.size()) == prefix) names.emplace_back(name);
  }
  ::closedir(entries);
  return names;
}

}  // namespace toolkit::platform

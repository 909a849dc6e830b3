#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "toolkit/core/folder.h"
#include "toolkit/core/rename_by_link.h"
#include "toolkit/core/system/renaming.h"

namespace toolkit::platform {
namespace {

using Kind = SystemError::Kind;

}  // namespace

SystemError renameNoReplace(const Folder& folder, const std::string& from, const std::string& to) {
  const int fd = folder.descriptor();
  if (::renameat2(fd, from.c_str(), fd, to.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (const SystemError error = SystemError::last();
      !error.is(Kind::kInvalid) && !error.is(Kind::kNotImplemented)) {
    return error;
  }
  // A file system that cannot rename without replacing (FUSE volumes, some
  // network ones). A look at `to` before a rename would let a file saved
  // under it in between be replaced: a hard link never replaces anything.
  const SystemError error = renameByLink(systemLinkRenameCalls(), folder, from, to);
  if (!error) {
    // FUSE keeps the new name's status as the link left it, before the old
    // name went; asked anew once, every later look sees the file as it is.
    struct statx fresh {};
    ::statx(fd, to.c_str(), AT_SYMLINK_NOFOLLOW | AT_STATX_FORCE_SYNC, STATX_BASIC_STATS, &fresh);
  }
  return error;
}

SystemError renameToFreshName(const Folder& folder, const std::string& from,
                              const std::string& to) {
  const SystemError error = renameNoReplace(folder, from, to);
  if (!error.is(Kind::kNotPermitted) && !error.is(Kind::kInvalid) &&
      !error.is(Kind::kNotImplemented) && !error.is(Kind::kNotSupported)) {
    return error;
  }
  const int fd = folder.descriptor();
  struct stat taken {};
  if (::fstatat(fd, to.c_str(), &taken, AT_SYMLINK_NOFOLLOW) == 0) {
    return SystemError::of(Kind::kExists);
  }
  if (const SystemError looked = SystemError::last(); !looked.is(Kind::kNotFound)) return looked;
  return SystemError::lastUnless(::renameat(fd, from.c_str(), fd, to.c_str()) == 0);
}

SystemError removeFile(const Folder& folder, const std::string& name) {
  return SystemError::lastUnless(::unlinkat(folder.descriptor(), name.c_str(), 0) == 0);
}

RenameRefusal renameRefusal(const Folder& folder) {
  RenameRefusal refusal;
  if (::faccessat(folder.descriptor(), ".", W_OK | X_OK, AT_EACCESS) != 0) {
    refusal.folderError = SystemError::last();
    return refusal;
  }
  // In a sticky folder (/tmp, a shared folder) only the owner of the file or
  // of the folder may rename it.
  struct stat inFolder {};
  const uid_t user = ::geteuid();
  refusal.othersFilesRefused = ::fstat(folder.descriptor(), &inFolder) == 0 &&
                               (inFolder.st_mode & S_ISVTX) != 0 && user != 0 &&
                               inFolder.st_uid != user;
  return refusal;
}

SystemError RenameRefusal::of(const FileStatus& file) const {
  if (folderError) return folderError;
  return othersFilesRefused && file.owner != ::geteuid() ? SystemError::of(Kind::kNotPermitted)
                                                         : SystemError();
}

}  // namespace toolkit::platform

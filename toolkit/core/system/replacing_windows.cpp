#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "toolkit/core/system/replacing.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_descriptors.h"
#include "toolkit/core/system/windows_names.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

using Kind = SystemError::Kind;

// A fresh name in the folder that nothing has, of freshName's attempts from
// the first on; empty when there is none.
std::string unusedName(const Folder& folder,
                       const std::function<std::string(int attempt)>& freshName, int firstAttempt) {
  for (int attempt = firstAttempt; attempt < firstAttempt + 100; ++attempt) {
    std::string name = freshName(attempt);
    if (GetFileAttributesW(systemPath(wideIn(folder, name)).c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND) {
      return name;
    }
  }
  return {};
}

}  // namespace

// A link is opened as itself, never followed, and others may go on reading,
// writing, renaming and deleting the file.
SystemError holdName(const Folder& folder, const std::string& name, int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(systemPath(wideIn(folder, name)).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SystemError::last();
  return adoptHandle(handle, _O_RDONLY, descriptor);
}

SystemError linkHeldFile(int /*descriptor*/, const Folder& /*folder*/,
                         const std::string& /*name*/) {
  return SystemError::of(Kind::kNotImplemented);
}

SystemError renameOverPrivateName(const Folder& folder, const std::string& from,
                                  const std::string& to) {
  return SystemError::lastUnless(MoveFileExW(systemPath(wideIn(folder, from)).c_str(),
                                             systemPath(wideIn(folder, to)).c_str(),
                                             MOVEFILE_REPLACE_EXISTING));
}

// Open without FILE_SHARE_DELETE while it is written, so that another
// Quillet's clean-up cannot remove it meanwhile; between its closing
// (letGoForRenaming) and its swap it could, and the swap then fails.
SystemError createHeldFile(const Folder& folder,
                           const std::function<std::string(int attempt)>& temporaryName,
                           std::string& name, int& descriptor) {
  descriptor = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(attempt);
    const HANDLE handle =
        CreateFileW(systemPath(wideIn(folder, name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) return adoptHandle(handle, _O_WRONLY, descriptor);
    if (const SystemError error = SystemError::last(); !error.is(Kind::kExists)) return error;
  }
  return SystemError::of(Kind::kExists);
}

void keepPermissions(int /*descriptor*/, const FileStatus& /*of*/) {}

SystemError letGoForRenaming(int& descriptor) {
  const bool closed = _close(descriptor) == 0;
  descriptor = -1;
  return closed ? SystemError() : SystemError::of(Kind::kIo);
}

// ReplaceFileW gives the new file the replaced one's attributes and
// permissions.
SystemError swapIn(const Folder& folder, const std::string& replacement, const std::string& target,
                   const std::function<std::string(int attempt)>& freshName,
                   std::string& displaced) {
  const std::string backup = unusedName(folder, freshName, 100);
  if (backup.empty()) return SystemError::of(Kind::kExists);
  const std::wstring targetPath = systemPath(wideIn(folder, target));
  const std::wstring backupPath = systemPath(wideIn(folder, backup));
  if (!ReplaceFileW(targetPath.c_str(), systemPath(wideIn(folder, replacement)).c_str(),
                    backupPath.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    const SystemError error = SystemError::last();
    if (error.code() == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // The replaced file has the backup name and the target's name is free:
      // it gets its name back.
      MoveFileExW(backupPath.c_str(), targetPath.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return error;
  }
  displaced = backup;
  return {};
}

// Windows cannot swap two names in one step: the new file first moves to a
// private name, then the displaced file comes back, neither step replacing
// anything.
SystemError swapBack(const Folder& folder, const std::string& target, const std::string& displaced,
                     const std::function<std::string(int attempt)>& freshName,
                     std::string& replaced) {
  const std::string aside = unusedName(folder, freshName, 200);
  if (aside.empty()) return SystemError::of(Kind::kExists);
  const std::wstring targetPath = systemPath(wideIn(folder, target));
  if (!MoveFileExW(targetPath.c_str(), systemPath(wideIn(folder, aside)).c_str(),
                   MOVEFILE_WRITE_THROUGH)) {
    return SystemError::last();
  }
  replaced = aside;
  return SystemError::lastUnless(MoveFileExW(systemPath(wideIn(folder, displaced)).c_str(),
                                             targetPath.c_str(), MOVEFILE_WRITE_THROUGH));
}

// A writer keeps its temporary file open without FILE_SHARE_DELETE while it
// writes, so deleting it fails (a sharing violation) as long as the writer
// lives, whatever became of its process number.
SystemError removeAbandonedFile(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemError::last();
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
    return SystemError::of(Kind::kInvalid);
  }
  return SystemError::lastUnless(DeleteFileW(systemPath(path).c_str()));
}

}  // namespace toolkit::platform

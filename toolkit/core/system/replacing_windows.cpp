#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cerrno>

#include "toolkit/core/system/replacing.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_descriptors.h"
#include "toolkit/core/system/windows_error_numbers.h"
#include "toolkit/core/system/windows_names.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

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
int holdName(const Folder& folder, const std::string& name, int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(systemPath(wideIn(folder, name)).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return saveErrorOf(GetLastError());
  descriptor = descriptorOf(handle, _O_RDONLY);
  return descriptor >= 0 ? 0 : EMFILE;
}

int linkHeldFile(int /*descriptor*/, const Folder& /*folder*/, const std::string& /*name*/) {
  return ENOSYS;
}

int renameOverPrivateName(const Folder& folder, const std::string& from, const std::string& to) {
  return MoveFileExW(systemPath(wideIn(folder, from)).c_str(),
                     systemPath(wideIn(folder, to)).c_str(), MOVEFILE_REPLACE_EXISTING)
             ? 0
             : saveErrorOf(GetLastError());
}

// Open without FILE_SHARE_DELETE while it is written, so that another
// Quillet's clean-up cannot remove it meanwhile; between its closing
// (letGoForRenaming) and its swap it could, and the swap then fails.
int createHeldFile(const Folder& folder,
                   const std::function<std::string(int attempt)>& temporaryName, std::string& name,
                   int& descriptor) {
  descriptor = -1;
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = temporaryName(attempt);
    const HANDLE handle =
        CreateFileW(systemPath(wideIn(folder, name)).c_str(), GENERIC_WRITE, FILE_SHARE_READ,
                    nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      descriptor = descriptorOf(handle, _O_WRONLY);
      return descriptor >= 0 ? 0 : EMFILE;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return saveErrorOf(error);
  }
  return EEXIST;
}

void keepPermissions(int /*descriptor*/, const FileStatus& /*of*/) {}

int letGoForRenaming(int& descriptor) {
  const int closed = _close(descriptor);
  descriptor = -1;
  return closed == 0 ? 0 : EIO;
}

// ReplaceFileW gives the new file the replaced one's attributes and
// permissions.
int swapIn(const Folder& folder, const std::string& replacement, const std::string& target,
           const std::function<std::string(int attempt)>& freshName, std::string& displaced) {
  const std::string backup = unusedName(folder, freshName, 100);
  if (backup.empty()) return EEXIST;
  const std::wstring targetPath = systemPath(wideIn(folder, target));
  const std::wstring backupPath = systemPath(wideIn(folder, backup));
  if (!ReplaceFileW(targetPath.c_str(), systemPath(wideIn(folder, replacement)).c_str(),
                    backupPath.c_str(), REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // The replaced file has the backup name and the target's name is free:
      // it gets its name back.
      MoveFileExW(backupPath.c_str(), targetPath.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return saveErrorOf(error);
  }
  displaced = backup;
  return 0;
}

// Windows cannot swap two names in one step: the new file first moves to a
// private name, then the displaced file comes back, neither step replacing
// anything.
int swapBack(const Folder& folder, const std::string& target, const std::string& displaced,
             const std::function<std::string(int attempt)>& freshName, std::string& replaced) {
  const std::string aside = unusedName(folder, freshName, 200);
  if (aside.empty()) return EEXIST;
  const std::wstring targetPath = systemPath(wideIn(folder, target));
  if (!MoveFileExW(targetPath.c_str(), systemPath(wideIn(folder, aside)).c_str(),
                   MOVEFILE_WRITE_THROUGH)) {
    return saveErrorOf(GetLastError());
  }
  replaced = aside;
  return MoveFileExW(systemPath(wideIn(folder, displaced)).c_str(), targetPath.c_str(),
                     MOVEFILE_WRITE_THROUGH)
             ? 0
             : saveErrorOf(GetLastError());
}

// A writer keeps its temporary file open without FILE_SHARE_DELETE while it
// writes, so deleting it fails (a sharing violation) as long as the writer
// lives, whatever became of its process number.
int removeAbandonedFile(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(systemPath(path).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return saveErrorOf(GetLastError());
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return EINVAL;
  return DeleteFileW(systemPath(path).c_str()) ? 0 : saveErrorOf(GetLastError());
}

}  // namespace toolkit::platform

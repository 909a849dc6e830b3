#include <windows.h>

#include <functional>
#include <mutex>

#include "toolkit/core/folder.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_names.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

std::wstring currentDirectory() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryW(static_cast<DWORD>(path.size()), path.data());
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    path.resize(length);
  }
}

// The folder last entered that was too long for the current directory, and
// the current directory that stayed then.
struct LongCurrentFolder {
  std::mutex mutex;
  fs::path folder;
  std::wstring currentDirectory;
};

LongCurrentFolder& longCurrentFolder() {
  static LongCurrentFolder remembered;
  return remembered;
}

}  // namespace

// The current directory takes at most MAX_PATH characters unless the system
// opted in to long paths, and one longer makes CreateProcessW fail. Nothing
// here looks a name up relative to it (a Folder is its full path), so a
// folder that needs the prefix becomes the current folder without it.
SystemError enterFolder(const fs::path& folder) {
  const std::wstring path = systemPath(folder);
  LongCurrentFolder& remembered = longCurrentFolder();
  const std::lock_guard lock(remembered.mutex);
  if (path == folder.native()) {
    if (!SetCurrentDirectoryW(path.c_str())) return SystemError::last();
    remembered.folder.clear();
    return {};
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemError::last();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return SystemError::of(SystemError::Kind::kNotAFolder);
  }
  remembered.folder = fs::path(fullPath(folder));
  remembered.currentDirectory = currentDirectory();
  return {};
}

fs::path currentFolder() {
  const std::wstring now = currentDirectory();
  LongCurrentFolder& remembered = longCurrentFolder();
  const std::lock_guard lock(remembered.mutex);
  // A current directory set since (by std::filesystem, say) takes over.
  if (!remembered.folder.empty() && remembered.currentDirectory == now) return remembered.folder;
  return fs::path(now);
}

SystemError openFolder(const fs::path& folder, int& descriptor) {
  descriptor = -1;
  const DWORD attributes = GetFileAttributesW(systemPath(folder).c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return SystemError::last();
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0
             ? SystemError()
             : SystemError::of(SystemError::Kind::kNotAFolder);
}

void closeFolder(int /*descriptor*/) {}

namespace {

// Every entry of the folder but "." and "..", with its attributes; the error
// when the folder cannot be read. A drive's root has no "." entry, so an
// empty listing is not an error.
SystemError forEachEntry(const Folder& folder,
                         const std::function<void(const WIN32_FIND_DATAW&)>& visit) {
  const std::wstring pattern = systemPath(wideIn(folder, "*"));
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(systemPath(pattern).c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  if (search == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    return error == ERROR_FILE_NOT_FOUND ? SystemError()
                                         : SystemError::ofCode(static_cast<int>(error));
  }
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..") visit(found);
  } while (FindNextFileW(search, &found));
  const DWORD end = GetLastError();
  FindClose(search);
  return end == ERROR_NO_MORE_FILES ? SystemError() : SystemError::ofCode(static_cast<int>(end));
}

}  // namespace

// A link's kind is that of what it leads to; a link that leads nowhere is
// neither file nor folder.
SystemError readFolder(const Folder& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  return forEachEntry(folder, [&](const WIN32_FIND_DATAW& found) {
    FolderEntry& entry = entries.emplace_back();
    entry.name = utf8Of(std::wstring(found.cFileName));
    DWORD attributes = found.dwFileAttributes;
    entry.markedHidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      FileStatus target;
      attributes =
          statusOfName(folder, entry.name, true, target) ? target.mode : FILE_ATTRIBUTE_DEVICE;
    }
    entry.kind = (attributes & FILE_ATTRIBUTE_DEVICE) != 0      ? FolderEntry::Kind::kOther
                 : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderEntry::Kind::kFolder
                                                                : FolderEntry::Kind::kFile;
  });
}

std::vector<std::string> namesStartingWith(const Folder& folder, std::string_view prefix) {
  std::vector<std::string> names;
  // A folder that cannot be read has no such names.
  (void)forEachEntry(folder, [&](const WIN32_FIND_DATAW& entry) {
    std::string name = utf8Of(std::wstring(entry.cFileName));
    if (std::string_view(name).substr(0, prefix.size()) == prefix) names.push_back(std::move(name));
  });
  return names;
}

}  // namespace toolkit::platform

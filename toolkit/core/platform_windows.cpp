// The platform's calls on Windows, built with mingw-w64 and tested under
// wine (cmake/mingw-w64.cmake). A name's bytes are its UTF-8 text, as
// nameBytes() gives them: every call that takes a name turns it into the
// UTF-16 name that Windows' wide calls take, so no name depends on the
// system's ANSI code page.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <share.h>
#include <windows.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <system_error>

#include "toolkit/core/platform.h"

namespace fs = std::filesystem;

namespace toolkit::platform {

bool isPathSeparator(char byte) { return byte == '/' || byte == '\\'; }

namespace {

std::wstring wideName(const std::string& bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, bytes.data(), size, wide.data(), length);
  return wide;
}

}  // namespace

std::string nameBytes(const fs::path& path) {
  const std::u8string name = path.filename().u8string();
  return std::string(name.begin(), name.end());
}

fs::path pathOf(const QString& text) { return fs::path(text.toStdWString()); }

QString folderText(const fs::path& folder) {
  return QString::fromStdWString(folder.native()).toLower();
}

bool isSameFolder(const fs::path& a, const fs::path& b) {
  return QString::fromStdWString(a.native())
             .compare(QString::fromStdWString(b.native()), Qt::CaseInsensitive) == 0;
}

fs::path homeFolder() {
  const wchar_t* home = _wgetenv(L"USERPROFILE");
  return fs::path(home && *home ? home : L"C:\\");
}

std::vector<std::string> namesStartingWith(std::string_view prefix) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(".", error), end; !error && it != end; it.increment(error)) {
    std::string name = nameBytes(it->path());
    if (std::string_view(name).substr(0, prefix.size()) == prefix) names.push_back(std::move(name));
  }
  return names;
}

bool isHiddenName(std::string_view /*name*/) {
  return false;  // Windows marks hidden files by attribute: isMarkedHidden()
}

bool isMarkedHidden(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
}

namespace {

bool isDeviceName(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kFixed.begin(), kFixed.end(), base) != kFixed.end()) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}

int errorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
      return ENOENT;
    case ERROR_DIRECTORY:
      return ENOTDIR;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_TOO_MANY_OPEN_FILES:
      return EMFILE;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    default:
      return EACCES;
  }
}

}  // namespace

bool isValidFileName(std::string_view name) {
  if (isDeviceName(name)) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

int enterFolder(const fs::path& folder) {
  return SetCurrentDirectoryW(folder.c_str()) ? 0 : errorNumberOf(GetLastError());
}

int renameNoReplace(const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail.
  return MoveFileExW(wideName(from).c_str(), wideName(to).c_str(), 0)
             ? 0
             : errorNumberOf(GetLastError());
}

int removeFile(const std::string& name) {
  return DeleteFileW(wideName(name).c_str()) ? 0 : errorNumberOf(GetLastError());
}

std::optional<std::string> linkTarget(const std::string& /*name*/) { return std::nullopt; }

bool isReadOnly(const std::string& /*name*/, const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_READONLY) != 0;
}

// The C runtime has no "operation not supported" text of its own.
const int kNotARegularFile = EINVAL;

namespace {

std::int64_t ticks(const FILETIME& time) {
  return (std::int64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

bool statusOfHandle(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.modifiedNs = ticks(info.ftLastWriteTime) * 100;
  status.changedNs = ticks(info.ftCreationTime) * 100;
  status.mode = info.dwFileAttributes;
  return true;
}

}  // namespace

// Others may read the file while it is open, but not write it.
int openForReading(const std::string& name, bool /*followLinks*/, int& errorNumber) {
  int fd = -1;
  errorNumber = _wsopen_s(&fd, wideName(name).c_str(), _O_RDONLY | _O_BINARY, _SH_DENYWR, 0);
  return errorNumber == 0 ? fd : -1;
}

void closeDescriptor(int descriptor) { _close(descriptor); }

long long readAt(int descriptor, char* into, std::size_t count, std::size_t offset) {
  if (_lseeki64(descriptor, static_cast<long long>(offset), SEEK_SET) < 0) return -1;
  return _read(descriptor, into, static_cast<unsigned>(std::min<std::size_t>(count, INT_MAX)));
}

bool isRegularFile(int descriptor, const FileStatus& status) {
  return GetFileType(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor))) == FILE_TYPE_DISK &&
         (status.mode & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool isFolder(const FileStatus& status) { return (status.mode & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool statusOfDescriptor(int descriptor, FileStatus& status) {
  return statusOfHandle(reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)), status);
}

bool statusOfName(const std::string& name, bool followLinks, FileStatus& status) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle =
      CreateFileW(wideName(name).c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = statusOfHandle(handle, status);
  CloseHandle(handle);
  return known;
}

bool isLinkStatus(const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

std::int64_t fileClockNowNs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return ticks(now) * 100;
}

long processId() {
  static const long process = _getpid();
  return process;
}

bool processRuns(long process) {
  if (process <= 0) return false;
  const HANDLE handle =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
  if (!handle) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
  CloseHandle(handle);
  return running;
}

}  // namespace toolkit::platform

// --- Saving a file over a checked target (replaceFile) ---
// A block of its own: it uses nothing of the rest of this file but the
// platform interface.

#include "toolkit/core/folder.h"

namespace toolkit::platform {
namespace {

class OwnedHandle {
 public:
  explicit OwnedHandle(HANDLE handle = INVALID_HANDLE_VALUE) : handle_(handle) {}
  ~OwnedHandle() { close(); }
  OwnedHandle(const OwnedHandle&) = delete;
  OwnedHandle& operator=(const OwnedHandle&) = delete;

  HANDLE get() const { return handle_; }
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  void reset(HANDLE handle) {
    close();
    handle_ = handle;
  }
  // False when closing failed (what was written may not have reached the
  // file).
  bool close() {
    const bool closed = !valid() || CloseHandle(handle_) != 0;
    handle_ = INVALID_HANDLE_VALUE;
    return closed;
  }

 private:
  HANDLE handle_;
};

int saveErrorOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EBUSY;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_ACCESS_DENIED:
      return EACCES;
    default:
      return EIO;
  }
}

// Opens an entry only to look at it: a link is opened as itself, never
// followed, and others may go on reading, writing, renaming and deleting it.
// Held open, its file cannot be freed and its index given to another file.
HANDLE openToCheck(const fs::path& path) {
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
}

bool sameFile(const BY_HANDLE_FILE_INFORMATION& a, const BY_HANDLE_FILE_INFORMATION& b) {
  return a.dwVolumeSerialNumber == b.dwVolumeSerialNumber && a.nFileIndexHigh == b.nFileIndexHigh &&
         a.nFileIndexLow == b.nFileIndexLow;
}

// Why the file behind the handle (named name) may not be replaced: it is no
// plain file that may be written (a link is never followed), or it is the
// file named neverWrite. 0 when it may; info then describes it.
int refusal(HANDLE handle, const fs::path& name, const std::string& neverWrite,
            BY_HANDLE_FILE_INFORMATION& info) {
  if (!GetFileInformationByHandle(handle, &info)) return saveErrorOf(GetLastError());
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) return ELOOP;
  if ((info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ||
      GetFileType(handle) != FILE_TYPE_DISK) {
    return EINVAL;
  }
  FileStatus status;
  status.mode = info.dwFileAttributes;
  if (isReadOnly(Folder(), name.string(), status)) return EACCES;
  if (!neverWrite.empty()) {
    const OwnedHandle searched(openToCheck(fs::path(neverWrite)));
    BY_HANDLE_FILE_INFORMATION searchedInfo{};
    if (searched.valid() && GetFileInformationByHandle(searched.get(), &searchedInfo) &&
        sameFile(searchedInfo, info)) {
      return EPERM;
    }
  }
  return 0;
}

// Whether the entry of that name is still the checked file, and may still be
// replaced.
int stillReplaceable(const fs::path& name, const std::string& neverWrite,
                     const BY_HANDLE_FILE_INFORMATION& checked) {
  const OwnedHandle now(openToCheck(name));
  if (!now.valid()) return saveErrorOf(GetLastError());
  BY_HANDLE_FILE_INFORMATION info{};
  if (const int refused = refusal(now.get(), name, neverWrite, info); refused != 0) return refused;
  return sameFile(info, checked) ? 0 : EBUSY;
}

// A fresh name in the folder that nothing has.
fs::path unusedName(const fs::path& folder,
                    const std::function<std::string(int attempt)>& temporaryName,
                    int firstAttempt) {
  for (int attempt = firstAttempt; attempt < firstAttempt + 100; ++attempt) {
    fs::path name = folder / fs::path(temporaryName(attempt));
    if (GetFileAttributesW(name.c_str()) == INVALID_FILE_ATTRIBUTES &&
        GetLastError() == ERROR_FILE_NOT_FOUND) {
      return name;
    }
  }
  return {};
}

// After ReplaceFileW, the file it displaced has the backup name: only the
// file checked before writing, still a plain file that may be written and not
// the file named neverWrite, may go. Anything else gets its name back, and
// the new file goes.
int keepOnlyTheChecked(const fs::path& target, const fs::path& backup,
                       const std::string& neverWrite, const BY_HANDLE_FILE_INFORMATION& checked,
                       const std::function<std::string(int attempt)>& temporaryName) {
  const int displaced = stillReplaceable(backup, neverWrite, checked);
  if (displaced == 0) {
    DeleteFileW(backup.c_str());
    return 0;
  }
  // Windows cannot swap two names in one step: the new file first moves to a
  // private name, then the displaced file comes back. Should either step
  // fail, nothing is deleted: the displaced file keeps the backup name rather
  // than be lost.
  const fs::path aside = unusedName(target.parent_path(), temporaryName, 200);
  if (!aside.empty() && MoveFileExW(target.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH) &&
      MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
    DeleteFileW(aside.c_str());
  }
  return displaced;
}

}  // namespace

// The bytes are written whole and flushed before the new file takes the
// name. The temporary file is open without FILE_SHARE_DELETE while it is
// written, so that another Quillet's clean-up cannot remove it meanwhile;
// between its closing and the replacement it could, and the save then fails.
int replaceFile(const fs::path& target, const std::string& bytes, const std::string& neverWrite,
                const std::function<std::string(int attempt)>& temporaryName,
                const std::function<void()>& beforeExchange) {
  // An existing target is checked by handle and held open until the save is
  // done.
  const OwnedHandle held(openToCheck(target));
  BY_HANDLE_FILE_INFORMATION checked{};
  const bool exists = held.valid();
  if (!exists && GetLastError() != ERROR_FILE_NOT_FOUND) return saveErrorOf(GetLastError());
  if (exists) {
    if (const int refused = refusal(held.get(), target, neverWrite, checked); refused != 0) {
      return refused;
    }
  }

  fs::path temporary;
  OwnedHandle out;
  for (int attempt = 0; !out.valid(); ++attempt) {
    temporary = target.parent_path() / fs::path(temporaryName(attempt));
    out.reset(CreateFileW(temporary.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                          FILE_ATTRIBUTE_NORMAL, nullptr));
    if (out.valid()) break;
    const DWORD error = GetLastError();
    if ((error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) || attempt == 99) {
      return saveErrorOf(error);
    }
  }
  const auto fail = [&](int errorNumber) {
    out.close();
    DeleteFileW(temporary.c_str());
    return errorNumber;
  };
  for (std::size_t written = 0; written < bytes.size();) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - written, 1u << 30));
    DWORD done = 0;
    if (!WriteFile(out.get(), bytes.data() + written, chunk, &done, nullptr)) {
      return fail(saveErrorOf(GetLastError()));
    }
    written += done;
  }
  if (!FlushFileBuffers(out.get())) return fail(saveErrorOf(GetLastError()));
  if (!out.close()) return fail(EIO);
  if (beforeExchange) beforeExchange();

  if (!exists) {
    // Without MOVEFILE_REPLACE_EXISTING: a name taken meanwhile was never
    // checked, so it is never replaced.
    if (!MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
      return fail(saveErrorOf(GetLastError()));
    }
    return 0;
  }
  // One more look right before the replacement keeps its window small; the
  // look at what it displaced, after it, closes it.
  if (const int changed = stillReplaceable(target, neverWrite, checked); changed != 0) {
    return fail(changed);
  }
  const fs::path backup = unusedName(target.parent_path(), temporaryName, 100);
  if (backup.empty()) return fail(EEXIST);
  // The new file takes over the replaced one's attributes and permissions.
  if (!ReplaceFileW(target.c_str(), temporary.c_str(), backup.c_str(),
                    REPLACEFILE_IGNORE_MERGE_ERRORS, nullptr, nullptr)) {
    const DWORD error = GetLastError();
    if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
      // The replaced file has the backup name and the target's name is free:
      // it gets its name back.
      MoveFileExW(backup.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH);
    }
    return fail(saveErrorOf(error));
  }
  return keepOnlyTheChecked(target, backup, neverWrite, checked, temporaryName);
}

// A writer keeps its temporary file open without FILE_SHARE_DELETE while it
// writes, so deleting it fails (a sharing violation) as long as the writer
// lives, whatever became of its process number.
int removeAbandonedFile(const fs::path& path) {
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return saveErrorOf(GetLastError());
  if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) return EINVAL;
  return DeleteFileW(path.c_str()) ? 0 : saveErrorOf(GetLastError());
}

}  // namespace toolkit::platform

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

int replaceFile(const fs::path& target, const std::string& bytes, const std::string& neverWrite,
                const std::function<std::string(int attempt)>& temporaryName) {
  std::error_code error;
  const auto status = fs::symlink_status(target, error);
  if (fs::exists(status)) {
    if (!fs::is_regular_file(status)) return EINVAL;
    if ((status.permissions() & fs::perms::owner_write) == fs::perms::none) return EACCES;
    if (!neverWrite.empty() && fs::equivalent(target, wideName(neverWrite), error)) return EPERM;
  }
  fs::path temporary;
  for (int attempt = 0; temporary.empty() || fs::exists(temporary); ++attempt) {
    if (attempt == 100) return EEXIST;
    temporary = target.parent_path() / temporaryName(attempt);
  }
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) fs::rename(temporary, target, error);
  if (!out || error) {
    fs::remove(temporary, error);
    return EIO;
  }
  return 0;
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

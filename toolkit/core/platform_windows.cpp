// The platform's calls on Windows, built with mingw-w64 and tested under
// wine (cmake/mingw-w64.cmake). A name's bytes are its UTF-8 text, as
// nameBytes() gives them: every call that takes a name turns it into the
// UTF-16 name that Windows' wide calls take, so no name depends on the
// system's ANSI code page. A Folder is held by its path; the C runtime's
// descriptors carry the handles, so the interface stays that of POSIX.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <windows.h>
#include <winioctl.h>
#include <winnetwk.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <system_error>
#include <thread>

#include "toolkit/core/error.h"
#include "toolkit/core/folder.h"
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

std::string utf8Of(const wchar_t* wide, std::size_t count) {
  if (count == 0) return {};
  const int size = static_cast<int>(count);
  const int length = WideCharToMultiByte(CP_UTF8, 0, wide, size, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide, size, bytes.data(), length, nullptr, nullptr);
  return bytes;
}

std::string utf8Of(const std::wstring& wide) { return utf8Of(wide.data(), wide.size()); }

// The name in the folder as Windows' wide calls take it; an absolute name, or
// one in no folder, as it is.
std::wstring wideIn(const Folder& folder, const std::string& name) {
  std::wstring wide = wideName(name);
  if (!folder.holdsFolder() || fs::path(wide).has_root_path()) return wide;
  std::wstring full = folder.path().native();
  if (!full.empty() && full.back() != L'\\' && full.back() != L'/') full += L'\\';
  return full + wide;
}

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

int errorNumberOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_PATHNAME:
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
    case ERROR_NOT_READY:  // a drive without a medium: its text names the code
      return kSystemErrorBase + ERROR_NOT_READY;
    case ERROR_NOT_SUPPORTED:
    case ERROR_INVALID_FUNCTION:
      return ENOSYS;
    case ERROR_DIR_NOT_EMPTY:
      return ENOTEMPTY;
    default:
      return EACCES;
  }
}

int lastError() { return errorNumberOf(GetLastError()); }

// A handle the C runtime's descriptor then owns; -1 (the handle closed) when
// it takes no more.
int descriptorOf(HANDLE handle, int flags) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

// Windows counts 100 ns ticks from 1601; in nanoseconds that count leaves 64
// bits behind, so it starts from 1970 first, as POSIX times do.
constexpr std::int64_t kTicksFrom1601To1970 = 116'444'736'000'000'000;

std::int64_t nanosecondsOfTicks(std::int64_t ticksFrom1601) {
  return (ticksFrom1601 - kTicksFrom1601To1970) * 100;
}

std::int64_t nanosecondsOf(const FILETIME& time) {
  return nanosecondsOfTicks(
      static_cast<std::int64_t>((std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime));
}

// The change time is that of the file's attributes and data alike, as
// POSIX's ctime, where the system keeps it (FileBasicInfo); else its write
// time.
bool statusOfHandle(HANDLE handle, FileStatus& status) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return false;
  status.device = info.dwVolumeSerialNumber;
  status.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  status.modifiedNs = nanosecondsOf(info.ftLastWriteTime);
  FILE_BASIC_INFO basic{};
  status.changedNs = GetFileInformationByHandleEx(handle, FileBasicInfo, &basic, sizeof basic)
                         ? nanosecondsOfTicks(basic.ChangeTime.QuadPart)
                         : status.modifiedNs;
  status.mode = info.dwFileAttributes;
  return true;
}

// Opens an entry only to ask about it: others may go on reading, writing,
// renaming and deleting it. A folder opens too.
HANDLE openToAsk(const std::wstring& path, bool followLinks) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  return CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES,
                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                     flags, nullptr);
}

bool statusOfPath(const std::wstring& path, bool followLinks, FileStatus& status) {
  const HANDLE handle = openToAsk(path, followLinks);
  if (handle == INVALID_HANDLE_VALUE) return false;
  const bool known = statusOfHandle(handle, status);
  CloseHandle(handle);
  return known;
}

// Every entry of the folder but "." and "..", with its attributes; false and
// the error when the folder cannot be read. A drive's root has no "." entry,
// so an empty listing is not an error.
bool forEachEntry(const Folder& folder, const std::function<void(const WIN32_FIND_DATAW&)>& visit,
                  int& error) {
  const std::wstring pattern = wideIn(folder, "*");
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &found,
                                         FindExSearchNameMatch, nullptr, FIND_FIRST_EX_LARGE_FETCH);
  error = 0;
  if (search == INVALID_HANDLE_VALUE) {
    if (GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    error = lastError();
    return false;
  }
  do {
    const std::wstring_view name(found.cFileName);
    if (name != L"." && name != L"..") visit(found);
  } while (FindNextFileW(search, &found));
  const DWORD end = GetLastError();
  FindClose(search);
  if (end != ERROR_NO_MORE_FILES) {
    error = errorNumberOf(end);
    return false;
  }
  return true;
}

}  // namespace

std::string nameBytes(const fs::path& path) { return utf8Of(path.filename().native()); }

fs::path pathOf(const QString& text) { return fs::path(text.toStdWString()); }

fs::path pathOfBytes(const std::string& bytes) { return fs::path(wideName(bytes)); }

std::string bytesOf(const fs::path& path) { return utf8Of(path.native()); }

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

std::vector<Drive> drives() {
  std::vector<Drive> found;
  const DWORD letters = GetLogicalDrives();
  for (int bit = 0; bit < 26; ++bit) {
    if ((letters & (DWORD{1} << bit)) == 0) continue;
    Drive& drive = found.emplace_back();
    drive.letter = static_cast<char>('A' + bit);
    const wchar_t root[] = {static_cast<wchar_t>(L'A' + bit), L':', L'\\', L'\0'};
    switch (GetDriveTypeW(root)) {
      case DRIVE_REMOVABLE:
        drive.kind = Drive::Kind::kRemovable;
        break;
      case DRIVE_FIXED:
        drive.kind = Drive::Kind::kFixed;
        break;
      case DRIVE_REMOTE:
        drive.kind = Drive::Kind::kNetwork;
        break;
      case DRIVE_CDROM:
        drive.kind = Drive::Kind::kCdRom;
        break;
      case DRIVE_RAMDISK:
        drive.kind = Drive::Kind::kRam;
        break;
      default:
        drive.kind = Drive::Kind::kUnknown;
    }
    if (drive.kind == Drive::Kind::kNetwork) {
      const wchar_t local[] = {root[0], L':', L'\0'};
      std::array<wchar_t, 1024> share{};
      DWORD length = static_cast<DWORD>(share.size());
      if (WNetGetConnectionW(local, share.data(), &length) == NO_ERROR) {
        drive.networkPath = utf8Of(std::wstring(share.data()));
      }
    } else if (drive.kind != Drive::Kind::kRemovable) {
      // A drive without a medium has no label: its brackets stay empty.
      std::array<wchar_t, MAX_PATH + 1> label{};
      if (GetVolumeInformationW(root, label.data(), static_cast<DWORD>(label.size()), nullptr,
                                nullptr, nullptr, nullptr, 0)) {
        drive.label = utf8Of(std::wstring(label.data()));
      }
    }
  }
  return found;
}

std::vector<std::string> namesStartingWith(const Folder& folder, std::string_view prefix) {
  std::vector<std::string> names;
  int error = 0;
  forEachEntry(
      folder,
      [&](const WIN32_FIND_DATAW& entry) {
        std::string name = utf8Of(std::wstring(entry.cFileName));
        if (std::string_view(name).substr(0, prefix.size()) == prefix) {
          names.push_back(std::move(name));
        }
      },
      error);
  return names;
}

bool isHiddenName(std::string_view /*name*/) {
  return false;  // Windows marks hidden files by attribute: FolderEntry::markedHidden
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
  return SetCurrentDirectoryW(folder.c_str()) ? 0 : lastError();
}

int openFolder(const fs::path& folder, int& descriptor) {
  descriptor = -1;
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ENOTDIR;
}

void closeFolder(int /*descriptor*/) {}

// A link's kind is that of what it leads to; a link that leads nowhere is
// neither file nor folder.
int readFolder(const Folder& folder, std::vector<FolderEntry>& entries) {
  entries.clear();
  int error = 0;
  forEachEntry(
      folder,
      [&](const WIN32_FIND_DATAW& found) {
        FolderEntry& entry = entries.emplace_back();
        entry.name = utf8Of(std::wstring(found.cFileName));
        DWORD attributes = found.dwFileAttributes;
        entry.markedHidden = (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
        if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
          FileStatus target;
          attributes = statusOfPath(wideIn(folder, entry.name), true, target)
                           ? target.mode
                           : FILE_ATTRIBUTE_DEVICE;
        }
        entry.kind = (attributes & FILE_ATTRIBUTE_DEVICE) != 0      ? FolderEntry::Kind::kOther
                     : (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FolderEntry::Kind::kFolder
                                                                    : FolderEntry::Kind::kFile;
      },
      error);
  return error;
}

int renameNoReplace(const Folder& folder, const std::string& from, const std::string& to) {
  // Without MOVEFILE_REPLACE_EXISTING an existing `to` makes the move fail.
  return MoveFileExW(wideIn(folder, from).c_str(), wideIn(folder, to).c_str(), 0) ? 0 : lastError();
}

int removeFile(const Folder& folder, const std::string& name) {
  return DeleteFileW(wideIn(folder, name).c_str()) ? 0 : lastError();
}

namespace {

// The reparse data of a symbolic link (ntifs.h, which mingw-w64 keeps out of
// user programs).
struct SymbolicLinkData {
  ULONG tag;
  USHORT dataLength;
  USHORT reserved;
  USHORT substituteOffset;
  USHORT substituteLength;
  USHORT printOffset;
  USHORT printLength;
  ULONG flags;
  WCHAR path[1];
};

std::optional<std::wstring> linkTargetOf(const std::wstring& path) {
  const HANDLE handle = CreateFileW(
      path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  alignas(ULONG) std::array<char, MAXIMUM_REPARSE_DATA_BUFFER_SIZE> buffer{};
  DWORD length = 0;
  const bool read = DeviceIoControl(handle, FSCTL_GET_REPARSE_POINT, nullptr, 0, buffer.data(),
                                    static_cast<DWORD>(buffer.size()), &length, nullptr);
  CloseHandle(handle);
  const auto* link = reinterpret_cast<const SymbolicLinkData*>(buffer.data());
  if (!read || link->tag != IO_REPARSE_TAG_SYMLINK) return std::nullopt;
  // The name as the user wrote it; the substitute name is the system's form.
  const bool printed = link->printLength != 0;
  const USHORT offset = printed ? link->printOffset : link->substituteOffset;
  const USHORT bytes = printed ? link->printLength : link->substituteLength;
  std::wstring target(link->path + offset / sizeof(WCHAR), bytes / sizeof(WCHAR));
  if (!printed && target.starts_with(L"\\??\\")) target.erase(0, 4);
  return target;
}

}  // namespace

std::optional<std::string> linkTarget(const Folder& folder, const std::string& name) {
  const auto target = linkTargetOf(wideIn(folder, name));
  if (!target) return std::nullopt;
  return utf8Of(*target);
}

bool isReadOnly(const Folder& /*folder*/, const std::string& /*name*/, const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_READONLY) != 0;
}

fs::path userStateFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local && *local) return fs::path(local);
  return homeFolder() / L"AppData" / L"Local";
}

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the
// file, whoever else appends meanwhile.
int openForAppending(const fs::path& file, int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(file.c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  descriptor = descriptorOf(handle, _O_WRONLY | _O_APPEND);
  return descriptor >= 0 ? 0 : EMFILE;
}

int writeAll(int descriptor, std::string_view bytes) {
  const HANDLE handle = handleOf(descriptor);
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &done, nullptr)) return lastError();
    bytes.remove_prefix(done);
  }
  return 0;
}

int syncToDisk(int descriptor) { return FlushFileBuffers(handleOf(descriptor)) ? 0 : lastError(); }

// Held open with no sharing at all: every other open of the file fails with
// a sharing violation until the process closes it or ends.
int holdLock(const fs::path& file, int& descriptor) {
  descriptor = -1;
  const HANDLE handle = CreateFileW(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                                    OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_SHARING_VIOLATION ? EWOULDBLOCK : lastError();
  }
  descriptor = descriptorOf(handle, _O_RDWR);
  return descriptor >= 0 ? 0 : EMFILE;
}

bool lockIsHeld(const fs::path& file) {
  const HANDLE handle = CreateFileW(file.c_str(), FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  return GetLastError() == ERROR_SHARING_VIOLATION;
}

std::vector<FileStatus> linkChain(const Folder& folder, const std::string& name,
                                  std::size_t longest) {
  std::vector<FileStatus> chain;
  fs::path path(wideIn(folder, name));
  while (chain.size() < longest) {
    FileStatus status;
    if (!statusOfPath(path.native(), false, status)) break;
    chain.push_back(status);
    if (!isLinkStatus(status)) break;
    const auto target = linkTargetOf(path.native());
    if (!target) break;
    // A relative target counts from the folder the link stands in.
    const fs::path next(*target);
    path = next.has_root_path() ? next : path.parent_path() / next;
  }
  return chain;
}

// The C runtime's text for EINVAL reads "Invalid argument": Windows has no
// FIFOs, and a device is refused with it.
const int kNotARegularFile = EINVAL;

// Others may read the file while it is open, but not write, rename or delete
// it. A folder opens too, so that the caller can tell it apart.
int openForReading(const Folder& folder, const std::string& name, bool followLinks,
                   int& errorNumber) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const HANDLE handle = CreateFileW(wideIn(folder, name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                    nullptr, OPEN_EXISTING, flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    errorNumber = lastError();
    return -1;
  }
  if (!followLinks) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      CloseHandle(handle);
      errorNumber = ELOOP;
      return -1;
    }
  }
  const int fd = descriptorOf(handle, _O_RDONLY);
  errorNumber = fd < 0 ? EMFILE : 0;
  return fd;
}

void closeDescriptor(int descriptor) { _close(descriptor); }

int keepWritersOut(int /*descriptor*/) {
  return 0;  // the descriptor's share mode lets nobody write the file
}

// Reads at the offset without moving a position that other threads share.
long long readAt(int descriptor, char* into, std::size_t count, std::size_t offset) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(std::uint64_t{offset} >> 32);
  DWORD done = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
  if (!ReadFile(handleOf(descriptor), into, chunk, &done, &at)) {
    const DWORD error = GetLastError();
    if (error == ERROR_HANDLE_EOF) return 0;
    errno = errorNumberOf(error);
    return -1;
  }
  return done;
}

bool isRegularFile(int descriptor, const FileStatus& status) {
  return GetFileType(handleOf(descriptor)) == FILE_TYPE_DISK &&
         (status.mode & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool isFolder(const FileStatus& status) { return (status.mode & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool statusOfDescriptor(int descriptor, FileStatus& status) {
  return statusOfHandle(handleOf(descriptor), status);
}

bool statusOfName(const Folder& folder, const std::string& name, bool followLinks,
                  FileStatus& status) {
  return statusOfPath(wideIn(folder, name), followLinks, status);
}

bool isLinkStatus(const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool statusOfFolder(const Folder& folder, FileStatus& status) {
  return statusOfPath(folder.path().native(), true, status);
}

std::int64_t fileClockNowNs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return nanosecondsOf(now);
}

unsigned usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

// GENERIC_READ to read the file once more through the same handle; no
// FILE_SHARE_WRITE or FILE_SHARE_DELETE, so that from now on nobody writes,
// renames or deletes it, and an open that already writes it makes this one
// fail.
int openForDeletion(const Folder& folder, const std::string& name, int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(wideIn(folder, name).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr,
                  OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  descriptor = descriptorOf(handle, _O_RDONLY);
  return descriptor >= 0 ? 0 : EMFILE;
}

int deleteWhenClosed(int descriptor) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SetFileInformationByHandle(handleOf(descriptor), FileDispositionInfo, &disposition,
                                    sizeof disposition)
             ? 0
             : lastError();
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
  if (isReadOnly(Folder(), bytesOf(name), status)) return EACCES;
  if (!neverWrite.empty()) {
    const OwnedHandle searched(openToCheck(pathOfBytes(neverWrite)));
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
    fs::path name = folder / pathOfBytes(temporaryName(attempt));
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
    temporary = target.parent_path() / pathOfBytes(temporaryName(attempt));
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

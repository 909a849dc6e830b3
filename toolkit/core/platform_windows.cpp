// The platform's calls on Windows, built with mingw-w64 and tested under
// wine (cmake/mingw-w64.cmake). A name's bytes are its UTF-8 text, as
// nameBytes() gives them: every call that takes a name turns it into the
// UTF-16 name that Windows' wide calls take, so no name depends on the
// system's ANSI code page, and every path reaches the system through
// systemPath(), so that none stops at MAX_PATH. A Folder is held by its path;
// the C runtime's descriptors carry the handles, so the interface stays that
// of POSIX.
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
#include <mutex>
#include <system_error>
#include <thread>

#include "toolkit/core/error.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/platform.h"
#include "toolkit/core/system_path_windows.h"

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
  return CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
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
  const std::wstring pattern = systemPath(wideIn(folder, "*"));
  WIN32_FIND_DATAW found{};
  const HANDLE search = FindFirstFileExW(systemPath(pattern).c_str(), FindExInfoBasic, &found,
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
  }
  return found;
}

std::string driveLabel(char letter) {
  const wchar_t root[] = {static_cast<wchar_t>(letter), L':', L'\\', L'\0'};
  std::array<wchar_t, MAX_PATH + 1> label{};
  if (!GetVolumeInformationW(root, label.data(), static_cast<DWORD>(label.size()), nullptr, nullptr,
                             nullptr, nullptr, 0)) {
    return {};  // a drive without a medium has no label
  }
  return utf8Of(std::wstring(label.data()));
}

std::string driveNetworkPath(char letter) {
  const wchar_t local[] = {static_cast<wchar_t>(letter), L':', L'\0'};
  std::array<wchar_t, 1024> share{};
  DWORD length = static_cast<DWORD>(share.size());
  if (WNetGetConnectionW(local, share.data(), &length) != NO_ERROR) return {};
  return utf8Of(std::wstring(share.data()));
}

std::string mountTableText() { return {}; }

std::string deviceLabel(const std::string&) { return {}; }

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

std::vector<std::string> programArguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int index = 1; index < count; ++index) {
    std::wstring argument(wide[index]);
    // A quoted path that ends in a backslash ("C:\", as Explorer passes a
    // drive's root) reads as ending in a quote, which no Windows name holds.
    if (argument.ends_with(L'"')) argument.back() = L'\\';
    arguments.push_back(utf8Of(argument));
  }
  LocalFree(wide);
  return arguments;
}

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
int enterFolder(const fs::path& folder) {
  const std::wstring path = systemPath(folder);
  LongCurrentFolder& remembered = longCurrentFolder();
  const std::lock_guard lock(remembered.mutex);
  if (path == folder.native()) {
    if (!SetCurrentDirectoryW(path.c_str())) return lastError();
    remembered.folder.clear();
    return 0;
  }
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return lastError();
  if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return ENOTDIR;
  remembered.folder = fs::path(fullPath(folder));
  remembered.currentDirectory = currentDirectory();
  return 0;
}

fs::path currentFolder() {
  const std::wstring now = currentDirectory();
  LongCurrentFolder& remembered = longCurrentFolder();
  const std::lock_guard lock(remembered.mutex);
  // A current directory set since (by std::filesystem, say) takes over.
  if (!remembered.folder.empty() && remembered.currentDirectory == now) return remembered.folder;
  return fs::path(now);
}

int openFolder(const fs::path& folder, int& descriptor) {
  descriptor = -1;
  const DWORD attributes = GetFileAttributesW(systemPath(folder).c_str());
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
          attributes = statusOfPath(systemPath(wideIn(folder, entry.name)), true, target)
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
  return MoveFileExW(systemPath(wideIn(folder, from)).c_str(),
                     systemPath(wideIn(folder, to)).c_str(), 0)
             ? 0
             : lastError();
}

int renameToFreshName(const Folder& folder, const std::string& from, const std::string& to) {
  return renameNoReplace(folder, from, to);
}

int removeFile(const Folder& folder, const std::string& name) {
  return DeleteFileW(systemPath(wideIn(folder, name)).c_str()) ? 0 : lastError();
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
  const HANDLE handle =
      CreateFileW(systemPath(path).c_str(), FILE_READ_ATTRIBUTES,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                  FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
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
  const auto target = linkTargetOf(systemPath(wideIn(folder, name)));
  if (!target) return std::nullopt;
  return utf8Of(*target);
}

RenameRefusal renameRefusal(const Folder& /*folder*/) { return {}; }

int RenameRefusal::of(const FileStatus& /*file*/) const { return 0; }

void letWritersIn(int /*descriptor*/) {}

// An open file lets nobody else write it: none is held open for later.
std::size_t openFilesAllowed() { return 0; }

bool isReadOnly(const Folder& /*folder*/, const std::string& /*name*/, const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_READONLY) != 0;
}

fs::path userStateFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  if (local && *local) return fs::path(local);
  return homeFolder() / L"AppData" / L"Local";
}

namespace {

// Whether the opened file is one the program may keep its records in: a file
// on a disk, neither a link nor a folder. 0 or the error it is refused with.
int regularDiskFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return kNotARegularFile;
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return lastError();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return ELOOP;
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return kNotARegularFile;
  return 0;
}

// Opens the file itself, never what a link leads to, and keeps it only when
// regularDiskFile() says so.
int openOwnFile(const fs::path& file, DWORD access, DWORD disposition, int flags, int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(systemPath(file).c_str(), access | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return lastError();
  if (const int error = regularDiskFile(handle); error != 0) {
    CloseHandle(handle);
    return error;
  }
  descriptor = descriptorOf(handle, flags);
  return descriptor >= 0 ? 0 : EMFILE;
}

}  // namespace

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the
// file, whoever else appends meanwhile. FILE_SHARE_DELETE lets another Vesmor
// rotate the journal while this one has it open.
int openForAppending(const fs::path& file, int& descriptor) {
  return openOwnFile(file, FILE_APPEND_DATA, OPEN_ALWAYS, _O_WRONLY | _O_APPEND, descriptor);
}

int openOwnFileForReading(const fs::path& file, int& descriptor) {
  return openOwnFile(file, GENERIC_READ, OPEN_EXISTING, _O_RDONLY, descriptor);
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

// NTFS journals its own names: a created or removed name is as safe as the
// file system, with nothing to wait for.
int syncFolder(const fs::path& /*folder*/) { return 0; }

// Held open with no sharing at all: every other open of the file fails with
// a sharing violation until the process closes it or ends.
int holdLock(const fs::path& file, int& descriptor) {
  descriptor = -1;
  const HANDLE handle = CreateFileW(systemPath(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) {
    return GetLastError() == ERROR_SHARING_VIOLATION ? EWOULDBLOCK : lastError();
  }
  if (const int error = regularDiskFile(handle); error != 0) {
    CloseHandle(handle);
    return error;
  }
  descriptor = descriptorOf(handle, _O_RDWR);
  return descriptor >= 0 ? 0 : EMFILE;
}

// Asks for the data: an open for the attributes alone passes every share
// mode, the lock's too.
LockState lockState(const fs::path& file) {
  const HANDLE handle = CreateFileW(systemPath(file).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    const bool regular = regularDiskFile(handle) == 0;
    CloseHandle(handle);
    return regular ? LockState::kFree : LockState::kUnknown;
  }
  switch (GetLastError()) {
    case ERROR_SHARING_VIOLATION:
      return LockState::kHeld;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return LockState::kMissing;
    default:
      return LockState::kUnknown;
  }
}

std::vector<FileStatus> linkChain(const Folder& folder, const std::string& name,
                                  std::size_t longest) {
  std::vector<FileStatus> chain;
  fs::path path(systemPath(wideIn(folder, name)));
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
                   int& errorNumber, bool othersMayWrite) {
  const DWORD flags = FILE_FLAG_BACKUP_SEMANTICS | (followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT);
  const std::wstring path = systemPath(wideIn(folder, name));
  HANDLE handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              flags, nullptr);
  if (handle == INVALID_HANDLE_VALUE && othersMayWrite &&
      GetLastError() == ERROR_SHARING_VIOLATION) {
    // Another program has it open for writing: it is read as it is now.
    handle = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, flags, nullptr);
  }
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

bool writersStillOut(int /*descriptor*/) { return true; }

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
  return statusOfPath(systemPath(wideIn(folder, name)), followLinks, status);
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
      CreateFileW(systemPath(wideIn(folder, name)).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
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

// --- Giving files names ---
// A block of its own: it uses nothing of the rest of this file but the
// platform interface and the name and handle helpers above.

namespace toolkit::platform {
namespace {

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

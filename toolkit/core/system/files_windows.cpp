#include <fcntl.h>
#include <io.h>
#include <windows.h>
#include <winioctl.h>

#include <algorithm>
#include <array>

#include "toolkit/core/folder.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_descriptors.h"
#include "toolkit/core/system/windows_names.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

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

bool statusOfDescriptor(int descriptor, FileStatus& status) {
  return statusOfHandle(handleOf(descriptor), status);
}

bool statusOfName(const Folder& folder, const std::string& name, bool followLinks,
                  FileStatus& status) {
  return statusOfPath(systemPath(wideIn(folder, name)), followLinks, status);
}

bool statusOfFolder(const Folder& folder, FileStatus& status) {
  return statusOfPath(folder.path().native(), true, status);
}

bool isRegularFile(int descriptor, const FileStatus& status) {
  return GetFileType(handleOf(descriptor)) == FILE_TYPE_DISK &&
         (status.mode & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) == 0;
}

bool isFolder(const FileStatus& status) { return (status.mode & FILE_ATTRIBUTE_DIRECTORY) != 0; }

bool isLinkStatus(const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

bool isReadOnly(const Folder& /*folder*/, const std::string& /*name*/, const FileStatus& status) {
  return (status.mode & FILE_ATTRIBUTE_READONLY) != 0;
}

std::int64_t fileClockNowNs() {
  FILETIME now{};
  GetSystemTimeAsFileTime(&now);
  return nanosecondsOf(now);
}

std::optional<std::string> linkTarget(const Folder& folder, const std::string& name) {
  const auto target = linkTargetOf(systemPath(wideIn(folder, name)));
  if (!target) return std::nullopt;
  return utf8Of(*target);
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

// Others may read the file while it is open, but not write, rename or delete
// it. A folder opens too, so that the caller can tell it apart.
SystemError openForReading(const Folder& folder, const std::string& name, bool followLinks,
                           int& descriptor, bool othersMayWrite) {
  descriptor = -1;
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
  if (handle == INVALID_HANDLE_VALUE) return SystemError::last();
  if (!followLinks) {
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileInformationByHandle(handle, &info) &&
        (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0) {
      CloseHandle(handle);
      return SystemError::of(SystemError::Kind::kLink);
    }
  }
  return adoptHandle(handle, _O_RDONLY, descriptor);
}

// Reads at the offset without moving a position that other threads share.
SystemError readAt(int descriptor, char* into, std::size_t count, std::size_t offset,
                   std::size_t& read) {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(offset);
  at.OffsetHigh = static_cast<DWORD>(std::uint64_t{offset} >> 32);
  DWORD done = 0;
  const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(count, 1u << 30));
  read = 0;
  if (!ReadFile(handleOf(descriptor), into, chunk, &done, &at)) {
    return GetLastError() == ERROR_HANDLE_EOF ? SystemError() : SystemError::last();
  }
  read = done;
  return {};
}

void closeDescriptor(int descriptor) { _close(descriptor); }

// An open file lets nobody else write it: none is held open for later.
std::size_t openFilesAllowed() { return 0; }

}  // namespace toolkit::platform

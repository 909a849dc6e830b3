#include <fcntl.h>
#include <windows.h>

#include <algorithm>

#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_descriptors.h"

namespace fs = std::filesystem;

namespace toolkit::platform {
namespace {

using Kind = SystemError::Kind;

// Whether the opened file is one the program may keep its records in: a file
// on a disk, neither a link nor a folder. No error, or the error it is
// refused with.
SystemError regularDiskFile(HANDLE handle) {
  if (GetFileType(handle) != FILE_TYPE_DISK) return notARegularFile();
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(handle, &info)) return SystemError::last();
  if (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) return SystemError::of(Kind::kLink);
  if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return notARegularFile();
  return {};
}

// Opens the file itself, never what a link leads to, and keeps it only when
// regularDiskFile() says so.
SystemError openOwnFile(const fs::path& file, DWORD access, DWORD disposition, int flags,
                        int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(systemPath(file).c_str(), access | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, disposition,
                  FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SystemError::last();
  if (const SystemError error = regularDiskFile(handle)) {
    CloseHandle(handle);
    return error;
  }
  return adoptHandle(handle, flags, descriptor);
}

}  // namespace

// FILE_APPEND_DATA without FILE_WRITE_DATA: every write goes to the end of the
// file, whoever else appends meanwhile. FILE_SHARE_DELETE lets another Vesmor
// rotate the journal while this one has it open.
SystemError openForAppending(const fs::path& file, int& descriptor) {
  return openOwnFile(file, FILE_APPEND_DATA, OPEN_ALWAYS, _O_WRONLY | _O_APPEND, descriptor);
}

SystemError openOwnFileForReading(const fs::path& file, int& descriptor) {
  return openOwnFile(file, GENERIC_READ, OPEN_EXISTING, _O_RDONLY, descriptor);
}

SystemError writeAll(int descriptor, std::string_view bytes) {
  const HANDLE handle = handleOf(descriptor);
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
    DWORD done = 0;
    if (!WriteFile(handle, bytes.data(), chunk, &done, nullptr)) return SystemError::last();
    bytes.remove_prefix(done);
  }
  return {};
}

SystemError syncToDisk(int descriptor) {
  return SystemError::lastUnless(FlushFileBuffers(handleOf(descriptor)));
}

// NTFS journals its own names: a created or removed name is as safe as the
// file system, with nothing to wait for.
SystemError syncFolder(const fs::path& /*folder*/) { return {}; }

// Held open with no sharing at all: every other open of the file fails with
// a sharing violation until the process closes it or ends.
SystemError holdLock(const fs::path& file, int& descriptor) {
  descriptor = -1;
  const HANDLE handle = CreateFileW(systemPath(file).c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                                    nullptr, OPEN_ALWAYS, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SystemError::last();
  if (const SystemError error = regularDiskFile(handle)) {
    CloseHandle(handle);
    return error;
  }
  return adoptHandle(handle, _O_RDWR, descriptor);
}

// Asks for the data: an open for the attributes alone passes every share
// mode, the lock's too.
LockState lockState(const fs::path& file) {
  const HANDLE handle = CreateFileW(systemPath(file).c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    const bool regular = !regularDiskFile(handle);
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

}  // namespace toolkit::platform

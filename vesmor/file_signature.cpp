/*
 * Turns a file's metadata into a FileSignature, so that two states of a file can be compared
 * without reading it. Each platform has its own half, in which the look-up by name and the one by
 * open file share one conversion. A failed look-up gives nullopt, and isReadOnly() judges from a
 * signature taken earlier.
 */
#include "file_signature.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace vesmor {

#ifndef _WIN32
namespace {

// Seconds are widened before the product, so a 32-bit time_t cannot overflow it: 2 s and 5 ns give
// 2,000,000,005.
std::int64_t nanoseconds(const struct timespec& time) {
  return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

FileSignature signatureOfStat(const struct stat& info) {
  FileSignature signature;
  signature.device = static_cast<std::uint64_t>(info.st_dev);
  signature.inode = static_cast<std::uint64_t>(info.st_ino);
  signature.size = static_cast<std::uint64_t>(info.st_size);
  signature.modifiedNs = nanoseconds(info.st_mtim);
  signature.changedNs = nanoseconds(info.st_ctim);
  signature.mode = static_cast<std::uint32_t>(info.st_mode);
  return signature;
}

}  // namespace

std::optional<FileSignature> currentSignature(const std::string& name) {
  struct stat info {};
  // stat() follows symbolic links, so a link gets the signature of the file it leads to, and a
  // dangling link gives nullopt.
  if (::stat(name.c_str(), &info) != 0) return std::nullopt;
  return signatureOfStat(info);
}

std::optional<FileSignature> signatureOfOpenFile(int descriptor) {
  struct stat info {};
  if (::fstat(descriptor, &info) != 0) return std::nullopt;
  return signatureOfStat(info);
}

bool isReadOnly(const std::string& name, const FileSignature& signature) {
  // Mode 0444 is read-only at once; 0644 goes on to access(), where a failure for any reason, a
  // missing name included, counts as read-only.
  return (signature.mode & S_IWUSR) == 0 || ::access(name.c_str(), W_OK) != 0;
}
#else
namespace {

std::int64_t ticks(const FILETIME& time) {
  // The low half is unsigned, so it joins without sign extension: high 1 and low 5 give
  // 4,294,967,301.
  return (std::int64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

}  // namespace

std::optional<FileSignature> signatureOfOpenFile(void* handle) {
  BY_HANDLE_FILE_INFORMATION info{};
  if (!GetFileInformationByHandle(static_cast<HANDLE>(handle), &info)) return std::nullopt;
  FileSignature signature;
  signature.device = info.dwVolumeSerialNumber;
  signature.inode = (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow;
  signature.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
  signature.modifiedNs = ticks(info.ftLastWriteTime) * 100;
  signature.changedNs = ticks(info.ftCreationTime) * 100;
  // Here mode holds Windows attribute bits, not permission bits, so it has to be tested with
  // FILE_ATTRIBUTE_ masks.
  signature.mode = info.dwFileAttributes;
  return signature;
}

std::optional<FileSignature> currentSignature(const std::string& name) {
  // Access 0 asks for metadata only, and FILE_FLAG_BACKUP_SEMANTICS lets folders be opened as well
  // as files.
  const HANDLE handle =
      CreateFileA(name.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                  OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return std::nullopt;
  auto signature = signatureOfOpenFile(handle);
  CloseHandle(handle);
  return signature;
}

bool isReadOnly(const std::string& name, const FileSignature& signature) {
  (void)name;
  return (signature.mode & FILE_ATTRIBUTE_READONLY) != 0;
}
#endif

}  // namespace vesmor

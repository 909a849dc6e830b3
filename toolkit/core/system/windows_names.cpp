/*
 * Converts names between UTF-8 and UTF-16 and joins a name to its folder's path; wideIn() builds
 * on wideName().
 */
#include "toolkit/core/system/windows_names.h"

#include <windows.h>

#include <filesystem>

#include "toolkit/core/folder.h"

namespace toolkit::platform {

std::wstring wideName(const std::string& bytes) {
  // The conversion call rejects a length of 0, so empty text is answered before it.
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  // The first call has no buffer and only counts, the second fills. As the size is passed, no
  // terminating null is counted: "é" is 2 bytes and gives a length of 1.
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

std::wstring wideIn(const Folder& folder, const std::string& name) {
  std::wstring wide = wideName(name);
  // A root path includes a drive or a leading separator alone, so "C:x" and "\x" are not joined
  // either.
  if (!folder.holdsFolder() || std::filesystem::path(wide).has_root_path()) return wide;
  std::wstring full = folder.path().native();
  // "C:\" gets no second separator, and an empty folder path gets none, since that would make the
  // name start at the drive's root.
  if (!full.empty() && full.back() != L'\\' && full.back() != L'/') full += L'\\';
  return full + wide;
}

}  // namespace toolkit::platform

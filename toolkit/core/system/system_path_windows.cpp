#include "toolkit/core/system/system_path_windows.h"

#include <windows.h>

namespace toolkit::platform {
namespace {

// CreateDirectoryW's limit, the lowest of the calls: room for an 8.3 name.
constexpr std::size_t kLongestPlainPath = MAX_PATH - 12;

bool hasPrefix(std::wstring_view path) {
  return path.starts_with(L"\\\\?\\") || path.starts_with(L"\\\\.\\") ||
         path.starts_with(L"\\??\\");
}

bool isSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// A drive's path ("C:\...") or a share's ("\\server\share\...").
bool isFullPath(std::wstring_view path) {
  if (path.size() >= 3 && path[1] == L':' && isSeparator(path[2])) return true;
  return path.size() >= 2 && isSeparator(path[0]) && isSeparator(path[1]);
}

}  // namespace

std::wstring fullPath(const std::wstring& path) {
  std::wstring full(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    if (length == 0) return {};
    if (length < full.size()) {
      full.resize(length);
      return full;
    }
    full.resize(length);  // the room it asks for, its terminating null included
  }
}

std::wstring systemPath(const std::wstring& path) {
  if (hasPrefix(path) || (path.size() < kLongestPlainPath && isFullPath(path))) return path;
  const std::wstring full = fullPath(path);
  if (full.size() < kLongestPlainPath || hasPrefix(full)) return path;
  if (full[1] == L':') return L"\\\\?\\" + full;
  if (isSeparator(full[0]) && isSeparator(full[1])) return L"\\\\?\\UNC\\" + full.substr(2);
  return path;
}

}  // namespace toolkit::platform

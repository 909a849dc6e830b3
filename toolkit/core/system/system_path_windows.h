#pragma once

#include <string>

namespace toolkit::platform {

// The path as Windows' wide file calls take it at any length. Without a
// prefix those calls stop at MAX_PATH characters (unless the system opted in
// to long paths), so a path that may reach the limit becomes its full path
// with the prefix \\?\ (\\?\UNC\ for a share), under which Windows no longer
// turns "/" into "\" nor resolves "." and "..": the full path has done that.
// A shorter path, and one that has a prefix already, stays as it is.
std::wstring systemPath(const std::wstring& path);

// The full path as Windows resolves it (relative to the current directory,
// "/" turned into "\", "." and ".." gone); empty when it cannot be had.
std::wstring fullPath(const std::wstring& path);

}  // namespace toolkit::platform

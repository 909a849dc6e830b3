#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class QString;

// Names and paths as each system spells them.
namespace toolkit::platform {

bool isPathSeparator(char byte);
// The last name of the path as the bytes the file system holds.
std::string nameBytes(const std::filesystem::path& path);
// A path that Qt gives as text (a volume's root), as the file system names it.
std::filesystem::path pathOf(const QString& text);
// A path made of a name's bytes (UTF-8 on Windows), and back: every path our
// code builds from names goes through these, never through the path's own
// narrow conversions (which read the ANSI code page on Windows).
std::filesystem::path pathOfBytes(const std::string& bytes);
std::string bytesOf(const std::filesystem::path& path);
// A folder as the folder browser shows it.
QString folderText(const std::filesystem::path& folder);
// Whether two normal folder paths name the same folder (by case there).
bool isSameFolder(const std::filesystem::path& a, const std::filesystem::path& b);
// Whether a name counts as hidden (a leading "." on POSIX systems).
bool isHiddenName(std::string_view name);
// Whether a file can be given this name: only characters names may hold,
// and no device name.
bool isValidFileName(std::string_view name);

// The user's home folder.
std::filesystem::path homeFolder();
// The user's folder for what programs keep between runs ($XDG_STATE_HOME or
// ~/.local/state on POSIX systems, %LOCALAPPDATA% on Windows).
std::filesystem::path userStateFolder();

}  // namespace toolkit::platform

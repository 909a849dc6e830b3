/*
 * Converts between paths, name bytes and shown text, and finds the user's folders. POSIX names are
 * plain bytes, so most conversions hand them through unchanged.
 */
#include <pwd.h>
#include <unistd.h>

#include <QFile>
#include <QString>
#include <cstdlib>

#include "toolkit/core/display_text.h"
#include "toolkit/core/system/paths.h"

namespace fs = std::filesystem;

namespace toolkit::platform {

bool isPathSeparator(char byte) { return byte == '/'; }

std::string nameBytes(const fs::path& path) { return path.filename().native(); }

fs::path pathOf(const QString& text) { return fs::path(QFile::encodeName(text).toStdString()); }

fs::path pathOfBytes(const std::string& bytes) { return fs::path(bytes); }

std::string bytesOf(const fs::path& path) { return path.native(); }

QString folderText(const fs::path& folder) { return displayText(folder.native()); }

bool isSameFolder(const fs::path& a, const fs::path& b) {
  return a == b;  // folder names differ by case
}

bool isHiddenName(std::string_view name) { return !name.empty() && name.front() == '.'; }

bool isValidFileName(std::string_view name) {
  // The length of 2 keeps the NUL in the set; a view made from the bare literal would stop after
  // "/".
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

fs::path homeFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    // An unset or empty HOME falls back to the account's entry, then to "/".
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir ? user->pw_dir : "/";
  }
  return fs::path(home);
}

fs::path userStateFolder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative value is passed over: "state" leads to ~/.local/state, "/var/state" is taken as it
  // is.
  if (state && *state == '/') return fs::path(state);
  return homeFolder() / ".local" / "state";
}

}  // namespace toolkit::platform

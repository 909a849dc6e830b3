/*
 * Converts between wide paths and UTF-8 name bytes, compares folders, checks new names and finds
 * the user's folders. Name checks work on the UTF-8 bytes, since every character they refuse is
 * ASCII.
 */
#include <windows.h>

#include <QString>
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/windows_names.h"

namespace fs = std::filesystem;

namespace toolkit::platform {

bool isPathSeparator(char byte) { return byte == '/' || byte == '\\'; }

std::string nameBytes(const fs::path& path) { return utf8Of(path.filename().native()); }

fs::path pathOf(const QString& text) { return fs::path(text.toStdWString()); }

fs::path pathOfBytes(const std::string& bytes) { return fs::path(wideName(bytes)); }

std::string bytesOf(const fs::path& path) { return utf8Of(path.native()); }

QString folderText(const fs::path& folder) {
  // The lowered text is for showing; the path itself keeps its case.
  return QString::fromStdWString(folder.native()).toLower();
}

bool isSameFolder(const fs::path& a, const fs::path& b) {
  return QString::fromStdWString(a.native())
             .compare(QString::fromStdWString(b.native()), Qt::CaseInsensitive) == 0;
}

bool isHiddenName(std::string_view /*name*/) {
  return false;  // Windows marks hidden files by attribute: FolderEntry::markedHidden
}

namespace {

bool isDeviceName(std::string_view name) {
  // Only what precedes the first dot counts, without its trailing spaces: "nul .tar.gz" gives "nul
  // ", then "nul", then "NUL", a device.
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kFixed.begin(), kFixed.end(), base) != kFixed.end()) return true;
  // Exactly one digit must follow: "com1.txt" is refused, while "COM10" has five characters and
  // passes.
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}

}  // namespace

bool isValidFileName(std::string_view name) {
  if (isDeviceName(name)) return false;
  for (const char c : name) {
    // Where char is signed, the bytes of a non-ASCII UTF-8 character are negative; without the
    // cast they would count as control characters.
    if (static_cast<unsigned char>(c) < 32) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
}

fs::path homeFolder() {
  const wchar_t* home = _wgetenv(L"USERPROFILE");
  return fs::path(home && *home ? home : L"C:\\");
}

fs::path userStateFolder() {
  const wchar_t* local = _wgetenv(L"LOCALAPPDATA");
  // An unset or empty variable leads to the usual place below the home folder.
  if (local && *local) return fs::path(local);
  return homeFolder() / L"AppData" / L"Local";
}

}  // namespace toolkit::platform

#include "toolkit/core/folder_listing.h"

#include <QCollator>
#include <algorithm>
#include <cerrno>
#include <numeric>
#include <system_error>

#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/wildcard_mask.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace toolkit {

void enterFolder(const fs::path& folder) {
#ifdef _WIN32
  if (!SetCurrentDirectoryW(folder.c_str())) throw Error(ioErrorText(int(GetLastError())));
#else
  if (::chdir(folder.c_str()) != 0) throw Error(ioErrorText(errno));
#endif
}

bool isHiddenName(std::string_view name) {
#ifdef _WIN32
  (void)name;
  return false;  // Windows marks hidden files by attribute, checked where listed
#else
  return !name.empty() && name.front() == '.';
#endif
}

std::string nameBytes(const fs::path& path) {
#ifdef _WIN32
  return path.filename().string();
#else
  return path.filename().native();
#endif
}

fs::path currentFolder() {
  std::error_code error;
  const fs::path folder = fs::current_path(error);
  return error ? fs::path("/") : folder;
}

namespace {

enum class EntryKind { kFile, kFolder };

// Whether the system marks the entry hidden beyond its name.
bool isMarkedHidden(const fs::directory_entry& entry) {
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(entry.path().c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return true;
  return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
#else
  (void)entry;
  return false;
#endif
}

// The names of the folder's visible entries of the kind, in the folder's
// order. Throws toolkit::Error when the folder cannot be read.
std::vector<std::string> visibleNames(const fs::path& folder, EntryKind kind) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = nameBytes(it->path());
    if (isHiddenName(name)) continue;
    std::error_code typeError;
    const bool isKind =
        kind == EntryKind::kFile ? it->is_regular_file(typeError) : it->is_directory(typeError);
    if (!isKind || isMarkedHidden(*it)) continue;
    names.push_back(std::move(name));
  }
  if (error) throw Error(ioErrorText(error.value()));
  return names;
}

}  // namespace

std::vector<std::string> listMatchingFiles(const fs::path& folder, std::string_view mask) {
  const std::vector<std::string> candidates = visibleNames(folder, EntryKind::kFile);
  std::vector<std::string> names;
  for (const auto& pattern : maskPatterns(mask)) {
    for (const auto& name : candidates) {
      if (matchesPattern(name, pattern)) names.push_back(name);
    }
  }
  sortFileNames(names);
  return names;
}

std::vector<std::string> listSubFolders(const fs::path& folder) {
  std::vector<std::string> names = visibleNames(folder, EntryKind::kFolder);
  sortFileNames(names);
  return names;
}

std::vector<std::string> readFileList(const fs::path& folder, std::string_view mask) {
  enterFolder(folder);
  return listMatchingFiles(".", mask);
}

void sortFileNames(std::vector<std::string>& names) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  // Sort keys would be faster, but Qt builds them without regard to the case
  // setting in the "C" locale, which CI runs in.
  std::vector<QString> shown;
  shown.reserve(names.size());
  for (const auto& name : names) shown.push_back(displayText(name));

  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int byCollation = collator.compare(shown[a], shown[b]);
    if (byCollation != 0) return byCollation < 0;
    return names[a] < names[b];
  });

  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (auto index : order) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

}  // namespace toolkit

/*
 * Lists the files of a folder that match a mask, and can make that folder the current directory on
 * the way. The folder is read once into a list of candidates, each pattern then picks its matches
 * from it, and the result is sorted for display. Names travel as bytes and are decoded only to be
 * compared. Failures to enter or read the folder are thrown as Error.
 */
#include "toolkit/core/file_list_reader.h"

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

namespace {

bool isListedFile(const fs::directory_entry& entry) {
  std::error_code error;
  // With an error code, an entry whose type can't be read, such as a dangling link, is left out
  // instead of throwing.
  if (!entry.is_regular_file(error)) return false;
#ifdef _WIN32
  const DWORD attributes = GetFileAttributesW(entry.path().c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return false;
  return (attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) == 0;
#else
  return true;
#endif
}

std::string nativeName(const fs::path& path) {
#ifdef _WIN32
  return path.filename().string();
#else
  return path.filename().native();
#endif
}

}  // namespace

std::vector<std::string> listMatchingFiles(const fs::path& folder, std::string_view mask) {
  std::vector<std::string> candidates;
  std::error_code error;
  // The error is tested before each step, so a failure halfway ends the loop and is thrown below;
  // no partial list is returned.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::string name = nativeName(it->path());
    if (isHiddenName(name) || !isListedFile(*it)) continue;
    candidates.push_back(std::move(name));
  }
  if (error) throw Error(ioErrorText(error.value()));

  std::vector<std::string> names;
  // Matches aren't made unique: a name that fits two patterns is added twice.
  for (const auto& pattern : maskPatterns(mask)) {
    for (const auto& name : candidates) {
      if (matchesPattern(name, pattern)) names.push_back(name);
    }
  }
  sortFileNames(names);
  return names;
}

std::vector<std::string> readFileList(const fs::path& folder, std::string_view mask) {
  // Must come first, because the listing below reads "."; if that listing fails, the current
  // directory has already changed.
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
  // Decoded once per name here, not again in every comparison.
  for (const auto& name : names) shown.push_back(displayText(name));

  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    const int byCollation = collator.compare(shown[a], shown[b]);
    if (byCollation != 0) return byCollation < 0;
    // Bytes break ties, so "A.txt" (65) comes before "a.txt" (97) whatever order the folder gave.
    return names[a] < names[b];
  });

  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  // The names are moved only now, since the comparison above still reads them; each index occurs
  // once in the order.
  for (auto index : order) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

}  // namespace toolkit

#include "toolkit/core/folder_listing.h"

#include <QCollator>
#include <algorithm>
#include <numeric>
#include <string>
#include <system_error>

#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/wildcard_mask.h"

namespace fs = std::filesystem;

namespace toolkit {

void enterFolder(const fs::path& folder) {
  if (const SystemError error = platform::enterFolder(folder)) throw Error(ioErrorText(error));
}

fs::path currentFolder() {
  fs::path folder = platform::currentFolder();
  return folder.empty() ? fs::path("/") : folder;
}

namespace {

// The names of the folder's visible entries of the kind, in the folder's
// order. Throws toolkit::Error when the folder cannot be read.
std::vector<std::string> visibleNames(const Folder& folder, platform::FolderEntry::Kind kind) {
  std::vector<platform::FolderEntry> entries;
  if (const SystemError error = platform::readFolder(folder, entries)) {
    throw Error(ioErrorText(error));
  }
  std::vector<std::string> names;
  names.reserve(entries.size());
  for (auto& entry : entries) {
    if (entry.kind != kind || entry.markedHidden || platform::isHiddenName(entry.name)) continue;
    names.push_back(std::move(entry.name));
  }
  return names;
}

}  // namespace

std::vector<std::string> listMatchingFiles(const Folder& folder, std::string_view mask) {
  const std::vector<std::string> candidates =
      visibleNames(folder, platform::FolderEntry::Kind::kFile);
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
  std::vector<std::string> names =
      visibleNames(Folder(folder), platform::FolderEntry::Kind::kFolder);
  sortFileNames(names);
  return names;
}

FileList readFileList(Folder folder, std::string_view mask) {
  std::vector<std::string> names = listMatchingFiles(folder, mask);
  // Last, so that a folder that cannot be listed changes nothing.
  enterFolder(folder.path());
  return {std::move(folder), std::move(names)};
}

FileList readFileList(const fs::path& folder, std::string_view mask) {
  return readFileList(Folder(folder), mask);
}

namespace {

// What the collator compares in the "C" locale without regard to case: the
// case-folded UTF-16 units one by one (a pair of surrogates folded as the
// character it encodes).
std::u16string foldedUnits(const QString& text) {
  std::u16string folded;
  folded.reserve(static_cast<std::size_t>(text.size()));
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar unit = text.at(i);
    if (unit.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
      const char32_t character = QChar::toCaseFolded(QChar::surrogateToUcs4(unit, text.at(++i)));
      folded.push_back(QChar::highSurrogate(character));
      folded.push_back(QChar::lowSurrogate(character));
    } else {
      // A character of the basic plane folds to one of the basic plane.
      folded.push_back(static_cast<char16_t>(QChar::toCaseFolded(unit.unicode())));
    }
  }
  return folded;
}

}  // namespace

void sortFileNames(std::vector<std::string>& names) {
  QCollator collator;
  collator.setCaseSensitivity(Qt::CaseInsensitive);
  std::vector<std::size_t> order(names.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  const auto sortBy = [&](const auto& keys, auto compare) {
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
      const int byCollation = compare(keys[a], keys[b]);
      if (byCollation != 0) return byCollation < 0;
      return names[a] < names[b];
    });
  };
  // Each name's key is built once, and keys compare as the collator compares
  // the names, much faster than the collator itself. Qt's sort keys of the
  // "C" locale would not fold case, so there the folded text is the key.
  if (collator.locale().language() == QLocale::C) {
    std::vector<std::u16string> keys;
    keys.reserve(names.size());
    for (const auto& name : names) keys.push_back(foldedUnits(displayText(name)));
    sortBy(keys, [](const std::u16string& a, const std::u16string& b) { return a.compare(b); });
  } else {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(names.size());
    for (const auto& name : names) keys.push_back(collator.sortKey(displayText(name)));
    sortBy(keys, [](const QCollatorSortKey& a, const QCollatorSortKey& b) { return a.compare(b); });
  }

  std::vector<std::string> sorted;
  sorted.reserve(names.size());
  for (auto index : order) sorted.push_back(std::move(names[index]));
  names = std::move(sorted);
}

}  // namespace toolkit

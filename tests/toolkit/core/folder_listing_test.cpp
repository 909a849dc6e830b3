/*
 * Checks which names of a folder are listed for a pattern, in what order, and what entering a
 * folder does to the current directory. The lists come from real files in temporary folders. The
 * order is compared with that of a QCollator working on the displayed names, with the names' bytes
 * deciding between equals. Default locale and current directory belong to the whole process, so
 * the tests that depend on them set or save them first.
 */
#include "toolkit/core/folder_listing.h"

#include <gtest/gtest.h>

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <filesystem>

#include "testing/core/temp_folder.h"
#include "toolkit/core/display_text.h"
#include "toolkit/core/error.h"
#include "toolkit/core/system/which_system.h"

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

TEST(FolderListing, ListsMatchingFilesOnlyWithoutFoldersOrHiddenFiles) {
  TempFolder folder;
  folder.write("b.txt", "");
  folder.write("A.TXT", "");
  folder.write("c.log", "");
  folder.write(".hidden.txt", "");
  folder.write("ro.txt", "");
  folder.makeReadOnly("ro.txt");
  // The folder's name matches "*.txt", so only its being a folder can keep it out of the list.
  fs::create_directory(folder.path() / "dir.txt");
  // Wine makes no symbolic links (and Windows only for administrators).
  const bool links = !toolkit::platform::kWindows;
  if (links) {
    // A link to an existing file is listed under its own name; one that leads nowhere is not.
    fs::create_symlink("b.txt", folder.path() / "link.txt");
    fs::create_symlink("nowhere", folder.path() / "dangling.txt");
  }
  // Names beginning with "." are hidden by name here, and by the hidden
  // attribute wine gives them there.
  const auto withLink = [&](Names names) {
    // Inserting before the last name keeps the list sorted because both callers' lists end in
    // "ro.txt": A.TXT, b.txt, ro.txt becomes A.TXT, b.txt, link.txt, ro.txt. An empty list must
    // not be passed, as it has no place before its end.
    if (links) names.insert(names.end() - 1, "link.txt");
    return names;
  };

  EXPECT_EQ(toolkit::listMatchingFiles(toolkit::Folder(folder.path()), "*.txt"),
            withLink({"A.TXT", "b.txt", "ro.txt"}));
  EXPECT_EQ(toolkit::listMatchingFiles(toolkit::Folder(folder.path()), "*.*"),
            withLink({"A.TXT", "b.txt", "c.log", "ro.txt"}));
  // A semicolon separates patterns. The result is in name order, not pattern order, and "link.txt"
  // matches neither pattern, so withLink is not needed.
  EXPECT_EQ(toolkit::listMatchingFiles(toolkit::Folder(folder.path()), "*.log;b*"),
            (Names{"b.txt", "c.log"}));
  EXPECT_TRUE(toolkit::listMatchingFiles(toolkit::Folder(folder.path()), "*.none").empty());
}

TEST(FolderListing, SortsWithoutRegardToCaseAndBreaksTiesByBytes) {
  Names names{"b.txt", "a.txt", "B.txt", "A.txt", "_x.txt", "10.txt", "9.txt"};
  toolkit::sortFileNames(names);
  // Equal without regard to case: fixed byte order, capital first.
  const auto at = [&](const std::string& n) { return std::find(names.begin(), names.end(), n); };
  // The four names come as A, a, B, b: letters are compared first without case, and 'A' (0x41)
  // precedes 'a' (0x61) only in the tie. A plain byte order would put "B.txt" before "a.txt".
  EXPECT_LT(at("A.txt"), at("a.txt"));
  EXPECT_LT(at("a.txt"), at("B.txt"));
  EXPECT_LT(at("B.txt"), at("b.txt"));
  Names again = names;
  std::reverse(again.begin(), again.end());
  toolkit::sortFileNames(again);
  EXPECT_EQ(again, names) << "the order does not depend on the input order";
}

// The names' keys order them as the collator orders the names themselves, in
// the "C" locale (where case is folded by hand) as in another.
TEST(FolderListing, SortsAsTheLocalesCollatorCompares) {
  if (toolkit::platform::kWindows) {
    GTEST_SKIP() << "wine's collator: its sort keys and its comparisons order \"ch\" apart";
  }
  // Polish letters in both cases, sharp s against "ss", a letter beyond 16
  // bits in both cases, names that are no UTF-8, Czech "ch", a dotless i,
  // blanks and punctuation.
  const Names names{"b.txt",
                    "a.txt",
                    "B.txt",
                    "A.txt",
                    "_x.txt",
                    "10.txt",
                    "9.txt",
                    "\xc5\x81\xc3\xb3\x64\xc5\xba.txt",
                    "\xc5\x82\xc3\xb3\x64ka.txt",
                    "zeta.txt",
                    "\xc3\x9f.txt",
                    "ss.txt",
                    "\xf0\x90\x90\x80.txt",
                    "\xf0\x90\x90\xa8.txt",
                    "\xb1la.txt",
                    "\xa1LA.txt",
                    "ch.txt",
                    "h.txt",
                    "I.txt",
                    "\xc4\xb1.txt",
                    " lead.txt",
                    "~.txt",
                    "a b.txt",
                    "ab.txt"};
  // A default-constructed QLocale is the current default, kept here to be put back after the loop.
  const QLocale before;
  for (const char* locale : {"C", "pl_PL", "cs_CZ"}) {
    SCOPED_TRACE(locale);
    // This must come before the collator is made, since QCollator takes the default locale when it
    // is constructed. sortFileNames is passed no locale either.
    QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    Names expected = names;
    std::sort(expected.begin(), expected.end(), [&](const std::string& a, const std::string& b) {
      const int byCollation = collator.compare(toolkit::displayText(a), toolkit::displayText(b));
      // Names the collator holds equal, such as "a.txt" and "A.txt", need the byte order:
      // std::sort promises no order among equals, so the expected list would not be fixed without
      // it.
      return byCollation != 0 ? byCollation < 0 : a < b;
    });
    Names sorted = names;
    toolkit::sortFileNames(sorted);
    EXPECT_EQ(sorted, expected);
  }
  // Without this the Czech locale would stay the default for later tests in the same process.
  QLocale::setDefault(before);
}

TEST(FolderListing, KeepsNamesThatAreNotUtf8AsBytes) {
  if (toolkit::platform::kWindows) GTEST_SKIP() << "Windows' names are UTF-16: every one is UTF-8";
  TempFolder folder;
  const std::string latin2Name = "\xb1la.txt";  // not valid UTF-8
  folder.write(latin2Name, "x");
  folder.write("zeta.txt", "y");
  // Reading the list also enters the folder, which the last check relies on. That check compares
  // with the canonical path, because the temporary folder's own path may lead through links.
  const auto names = toolkit::readFileList(folder.path(), "*.txt").names;
  ASSERT_EQ(names.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), latin2Name), names.end());
  EXPECT_EQ(fs::current_path(), fs::canonical(folder.path()));
}

TEST(FolderListing, EnteringAMissingFolderFailsAndKeepsTheCurrentDirectory) {
  TempFolder folder;
  // Starting in a folder known to exist gives the failed call something definite to leave
  // unchanged.
  fs::current_path(folder.path());
  const auto before = fs::current_path();
  EXPECT_THROW(toolkit::readFileList(folder.path() / "missing", "*.*"), toolkit::Error);
  EXPECT_EQ(fs::current_path(), before);
  try {
    toolkit::enterFolder(folder.path() / "missing");
  } catch (const toolkit::Error& error) {
    EXPECT_STREQ(error.what(), "File not found");
  }
}

#pragma once

#include <string>

#include "toolkit/core/system/files.h"

// Giving a file another name in its folder without ever replacing one, and
// taking a name away. Every name is looked up in the folder given with it
// (see folder.h).
namespace toolkit::platform {

// Gives `from` the name `to` but never replaces a file named `to` (kExists).
// Where the file system cannot rename so in one step (FUSE volumes, some
// network ones), the file takes the new name by a hard link and then loses
// the old one (rename_by_link.h); without hard links there it fails.
SystemError renameNoReplace(const Folder& folder, const std::string& from, const std::string& to);
// The same for a name the program made for itself, unguessable and never
// used before (a file set aside, say): where the file system cannot rename
// without replacing and has no hard links either (FUSE FAT drivers), a look
// that nothing holds the name then serves, as nobody else makes it.
SystemError renameToFreshName(const Folder& folder, const std::string& from, const std::string& to);
// Removes the name; the file's blocks are freed when nothing else holds it.
SystemError removeFile(const Folder& folder, const std::string& name);

// What renaming files within the folder would fail with, as far as it can
// be told without renaming one: the folder's own refusal (it may not be
// written), and whether it refuses files of other users (a sticky folder
// that is not the user's). Never a refusal on Windows, whose deletions
// rename nothing.
struct RenameRefusal {
  SystemError folderError{};
  bool othersFilesRefused = false;
  // The error renaming a file of that status would fail with: none when
  // none is foreseen.
  SystemError of(const FileStatus& file) const;
};
RenameRefusal renameRefusal(const Folder& folder);

}  // namespace toolkit::platform

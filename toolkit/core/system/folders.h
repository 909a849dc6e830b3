#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/system/system_error.h"

namespace toolkit {
class Folder;
}

// Folders: the one the program is in, holding one, and its entries. Every
// name is looked up in the folder given with it (see folder.h); an absolute
// name stands for itself.
namespace toolkit::platform {

// Makes the folder the current directory: no error, or the error that
// ioErrorText() reads. On Windows a folder too long for the current
// directory becomes the program's current folder only (see currentFolder).
SystemError enterFolder(const std::filesystem::path& folder);
// The folder the program is in: the current directory, or on Windows the
// folder last entered when it was too long for one. Empty when unknown.
std::filesystem::path currentFolder();

// Opens the folder to look names up in: no error and its descriptor (-1 on
// Windows, where its path serves), or the error.
SystemError openFolder(const std::filesystem::path& folder, int& descriptor);
void closeFolder(int descriptor);

// An entry of a folder, links followed for its kind.
struct FolderEntry {
  enum class Kind { kFile, kFolder, kOther };
  std::string name;
  Kind kind = Kind::kOther;
  // Hidden by the system beyond its name (Windows' hidden and system
  // attributes; an entry that cannot be asked counts as hidden).
  bool markedHidden = false;
};
// The folder's entries but "." and "..", in the folder's order, or the error.
SystemError readFolder(const Folder& folder, std::vector<FolderEntry>& entries);

// The names in the folder that begin with the prefix, as the file system
// holds them; none when the folder cannot be read. One quick look at the
// names alone, for a folder of any size.
std::vector<std::string> namesStartingWith(const Folder& folder, std::string_view prefix);

}  // namespace toolkit::platform

#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "toolkit/core/folder.h"

namespace toolkit {

// The program's current folder (platform::currentFolder); the root folder
// when it cannot be read.
std::filesystem::path currentFolder();

// Makes the folder the program's current folder (platform::enterFolder).
// Throws toolkit::Error with the platform's I/O error text when that fails;
// the current folder then stays where it was.
void enterFolder(const std::filesystem::path& folder);

// The bare names (bytes, exactly as the file system holds them) of the files
// in the folder that match the mask: folders and hidden files are left out,
// read-only files are kept. Each pattern of the mask adds its matches in turn;
// the result is sorted by sortFileNames(). Throws toolkit::Error when the
// folder cannot be read.
std::vector<std::string> listMatchingFiles(const Folder& folder, std::string_view mask);

// The bare names (bytes) of the folder's sub-folders, hidden ones left out,
// sorted by sortFileNames(). Throws toolkit::Error when the folder cannot be
// read.
std::vector<std::string> listSubFolders(const std::filesystem::path& folder);

// A file list as read: the folder, held, and its matching names.
struct FileList {
  Folder folder;
  std::vector<std::string> names;
};

// Reads a file list the way the file list control does: lists the folder and makes it the current
// directory (users see it there: a relative path they type later starts from it; nothing in the
// programs reads it). Throws toolkit::Error when the folder cannot be read or entered; the current
// directory then stays where it was.
FileList readFileList(Folder folder, std::string_view mask);
// The same for the folder of that path, opened first.
FileList readFileList(const std::filesystem::path& folder, std::string_view mask);

// Ascending order without regard to case by the locale's collation; names the
// collation finds equal (such as "A.txt" and "a.txt") keep a fixed order by
// their bytes.
void sortFileNames(std::vector<std::string>& names);

}  // namespace toolkit

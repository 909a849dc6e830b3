#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "quillet/core/text_view.h"

namespace quillet {

// The copy the viewed-file search saves: expression + " - z pliku.txt".
std::string viewedFileCopyName(std::string_view expression);

// The copy the folder-wide search saves: listed name + " - " + expression +
// ".txt".
std::string folderWideCopyName(std::string_view listedName, std::string_view expression);

// Whether a file of this name lands directly inside a folder: no separator,
// not "." or "..", not empty, and only characters a file name can hold.
bool isPlainFileName(std::string_view name);

// Writes the view's text with CR LF breaks to the file of this name in the
// folder, creating it or replacing an existing one. The copy is written whole
// under a hidden temporary name in the folder and then swapped in for the
// name, so that a failed save leaves the folder as it was and a file
// elsewhere that an old copy was a hard link of is never written. Never
// writes outside the folder (a name that is not plain fails), never replaces
// a symbolic link, a read-only file or the file named by neverWrite (the file
// being searched), whatever name it has there, nor anything the name came to
// hold after it was checked. Throws toolkit::Error on any failure.
void saveCopy(const TextView& view, const std::filesystem::path& folder, const std::string& name,
              const std::string& neverWrite = {});

}  // namespace quillet

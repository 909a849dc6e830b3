#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace toolkit {

// What the folder list shows: the path of a folder from its volume's root
// down, one entry a level, then the folder's sub-folders one level deeper.
struct FolderTree {
  struct Entry {
    std::filesystem::path folder;
    std::string name;  // bytes; empty for the volume's root, named by its path
    int level;
    bool open;  // on the folder's path, as against a sub-folder
  };
  std::vector<Entry> entries;
  std::size_t folderEntry = 0;  // the folder's own entry
};

// The tree of a folder on the volume whose root is `drive` (the folder lies
// at or below it). Without sub-folders only the path is read from the
// folder's name; with them, throws toolkit::Error when the folder cannot be
// read.
FolderTree folderTreeOf(const std::filesystem::path& folder, const std::filesystem::path& drive,
                        bool withSubFolders);

}  // namespace toolkit

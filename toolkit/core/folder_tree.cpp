/*
 * Builds the list from the drive down, so an entry's level on the path equals its index.
 */
#include "toolkit/core/folder_tree.h"

#include "toolkit/core/folder_listing.h"
#include "toolkit/core/system/paths.h"

namespace fs = std::filesystem;

namespace toolkit {

FolderTree folderTreeOf(const fs::path& folder, const fs::path& drive, bool withSubFolders) {
  FolderTree tree;
  tree.entries.push_back({drive, {}, 0, true});
  fs::path level = drive;
  // For equal paths the relative path is ".", which would add a false entry. Drive "/" and folder
  // "/a/b" give levels 0, 1 and 2.
  if (folder != drive) {
    for (const auto& part : folder.lexically_relative(drive)) {
      level /= part;
      tree.entries.push_back({level, platform::nameBytes(level), int(tree.entries.size()), true});
    }
  }
  // Taken before sub-folders are appended, while the folder is still last.
  tree.folderEntry = tree.entries.size() - 1;
  if (withSubFolders) {
    const int subLevel = int(tree.entries.size());
    for (auto& name : listSubFolders(folder)) {
      fs::path subFolder = folder / platform::pathOfBytes(name);
      tree.entries.push_back({std::move(subFolder), std::move(name), subLevel, false});
    }
  }
  return tree;
}

}  // namespace toolkit

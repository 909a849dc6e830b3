#pragma once

#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "toolkit/core/folder.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/renaming.h"

// A chain of folders under a parent whose last one has a path of at least
// `length` characters (past Windows' MAX_PATH, say), removed with the files
// in its last folder when the object goes: the C runtime of mingw-w64 lists
// no folder that deep, so a TempFolder could not clean it up itself. Make it
// after the TempFolder it is in.
class DeepFolder {
 public:
  DeepFolder(const std::filesystem::path& parent, std::size_t length) {
    std::filesystem::path folder = parent;
    do {
      folder /= std::string(40, 'k');
      std::filesystem::create_directory(folder);
      chain_.push_back(folder);
    } while (folder.native().size() < length);
  }
  ~DeepFolder() {
    try {
      std::vector<toolkit::platform::FolderEntry> entries;
      const toolkit::Folder last(path());
      // What cannot be removed stays behind: the folders above then stay too.
      if (!toolkit::platform::readFolder(last, entries)) {
        for (const auto& entry : entries) {
          if (toolkit::platform::removeFile(last, entry.name)) break;
        }
      }
    } catch (const std::exception&) {
      // Gone already: the folders below go as far as they can.
    }
    std::error_code ignored;
    for (auto folder = chain_.rbegin(); folder != chain_.rend(); ++folder) {
      std::filesystem::remove(*folder, ignored);
    }
  }
  DeepFolder(const DeepFolder&) = delete;
  DeepFolder& operator=(const DeepFolder&) = delete;

  const std::filesystem::path& path() const { return chain_.back(); }

 private:
  std::vector<std::filesystem::path> chain_;
};

#pragma once

#include <filesystem>
#include <string>

#include "toolkit/core/system/files.h"

namespace toolkit {

// A folder held in hand: every listed name is looked up in it, on any thread,
// whatever the process's current directory is. On POSIX systems the folder is
// held open (a descriptor that can only name it), so a rename of one of its
// parents meanwhile changes nothing; on Windows it is held by its path.
//
// A Folder that holds nothing still serves absolute names, which never look
// at a folder.
class Folder {
 public:
  Folder() = default;
  // Opens the folder; throws toolkit::Error with the platform's I/O error text
  // ("File not found", ...) when it cannot be opened.
  explicit Folder(const std::filesystem::path& path);
  ~Folder();
  Folder(Folder&& other) noexcept;
  Folder& operator=(Folder&& other) noexcept;
  Folder(const Folder&) = delete;
  Folder& operator=(const Folder&) = delete;

  bool holdsFolder() const { return !path_.empty(); }
  const std::filesystem::path& path() const { return path_; }
  // The full path of a name in the folder, as error texts give it; an
  // absolute name as it is.
  std::string fullPath(const std::string& name) const;
  // The folder's descriptor on POSIX systems, -1 on Windows and when none.
  int descriptor() const { return descriptor_; }
  // Which folder it is (its device and number there), as it was opened;
  // zeros when that could not be had.
  const FileStatus& status() const { return status_; }

 private:
  std::filesystem::path path_;
  int descriptor_ = -1;
  FileStatus status_;
};

}  // namespace toolkit

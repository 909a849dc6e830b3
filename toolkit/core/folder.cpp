/*
 * Owns one folder descriptor from opening to destruction; moves hand it on and leave -1 behind, so
 * that two objects do not close the same one.
 */
#include "toolkit/core/folder.h"

#include <utility>

#include "toolkit/core/error.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/paths.h"

namespace toolkit {

Folder::Folder(const std::filesystem::path& path) {
  if (const SystemError error = platform::openFolder(path, descriptor_)) {
    throw Error(ioErrorText(error));
  }
  path_ = path;
  // A failed status query is no error: the folder stays open with a zeroed status.
  if (!platform::statusOfFolder(*this, status_)) status_ = {};
}

Folder::~Folder() { platform::closeFolder(descriptor_); }

Folder::Folder(Folder&& other) noexcept
    : path_(std::move(other.path_)),
      descriptor_(std::exchange(other.descriptor_, -1)),
      status_(std::exchange(other.status_, {})) {
  // A moved-from path has no specified value; clearing it makes holdsFolder() false.
  other.path_.clear();
}

Folder& Folder::operator=(Folder&& other) noexcept {
  // Moving onto itself would otherwise close the descriptor still in use.
  if (this != &other) {
    platform::closeFolder(descriptor_);
    path_ = std::move(other.path_);
    other.path_.clear();
    descriptor_ = std::exchange(other.descriptor_, -1);
    status_ = std::exchange(other.status_, {});
  }
  return *this;
}

std::string Folder::fullPath(const std::string& name) const {
  const std::filesystem::path path = platform::pathOfBytes(name);
  if (path.is_absolute() || path_.empty()) return name;
  return platform::bytesOf(path_ / path);
}

}  // namespace toolkit

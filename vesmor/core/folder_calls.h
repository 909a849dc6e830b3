#pragma once

#include <string>

#include "toolkit/core/folder.h"

namespace vesmor {

// The calls by which a deletion takes a file out of its folder: by a rename
// and a removal, or (on Windows) through a handle held for its deletion.
// Each returns the system's error, or none. Tests put their own in place to
// act as another program would at that very moment, or to fail as a system
// would; calls may come from several threads at once.
class FolderCalls {
 public:
  virtual ~FolderCalls() = default;

  // Gives the file named `from` the name `to`, but never replaces a file that
  // has the name `to` (kExists then).
  virtual toolkit::SystemError renameNoReplace(const toolkit::Folder& folder,
                                               const std::string& from, const std::string& to);

  // The same for a name the deletion made for itself (see
  // toolkit::platform::renameToFreshName).
  virtual toolkit::SystemError renameToFreshName(const toolkit::Folder& folder,
                                                 const std::string& from, const std::string& to);

  // Removes the name; the file's blocks are freed when nothing else holds it.
  virtual toolkit::SystemError remove(const toolkit::Folder& folder, const std::string& name);

  // See toolkit::platform::keepWritersOut: the moment after which no program
  // can begin to write into the file unseen.
  virtual toolkit::SystemError keepWritersOut(int descriptor);

  // See toolkit::platform::openForDeletion and deleteWhenClosed.
  virtual toolkit::SystemError openForDeletion(const toolkit::Folder& folder,
                                               const std::string& name, int& descriptor);
  virtual toolkit::SystemError deleteWhenClosed(int descriptor);
};

// The system's calls.
FolderCalls& systemFolderCalls();

}  // namespace vesmor

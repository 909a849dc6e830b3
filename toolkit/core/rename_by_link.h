#pragma once

#include <string>

#include "toolkit/core/folder.h"

namespace toolkit {

// The calls a rename by hard link makes; each returns the system's error, or
// none. Tests put their own in place to act as another program would between
// two of them.
class LinkRenameCalls {
 public:
  virtual ~LinkRenameCalls() = default;

  // See platform::holdName, linkHeldFile, renameOverPrivateName, removeFile.
  virtual SystemError hold(const Folder& folder, const std::string& name, int& descriptor);
  virtual SystemError link(int descriptor, const Folder& folder, const std::string& name);
  virtual SystemError renameOverPrivateName(const Folder& folder, const std::string& from,
                                            const std::string& to);
  virtual SystemError remove(const Folder& folder, const std::string& name);
};

// The system's calls.
LinkRenameCalls& systemLinkRenameCalls();

// Gives the file named `from` the name `to` without ever replacing what has
// the name `to`, on a file system that cannot rename so in one step: the
// file gets the name `to` by a hard link (kExists when it is taken; where
// the file system has no hard links, its error and nothing changed), and
// then loses the name `from` as long as that still names it. A file saved
// under `from` meanwhile keeps that name. No error, or the error; when
// `from` cannot be taken from the file, the file loses the name `to` again
// where it can, and the error is returned.
SystemError renameByLink(LinkRenameCalls& calls, const Folder& folder, const std::string& from,
                         const std::string& to);

}  // namespace toolkit

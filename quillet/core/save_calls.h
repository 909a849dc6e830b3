#pragma once

#include <string>

#include "toolkit/core/folder.h"

namespace quillet {

// The calls by which a save gives names to files; each returns the system's
// error, or none. Tests put their own in place to act as another program
// would between two steps, or to fail as a system would.
class SaveCalls {
 public:
  virtual ~SaveCalls() = default;

  // See toolkit::platform::swapIn and swapBack; the fresh names they take are
  // temporaryCopyName's.
  virtual toolkit::SystemError swapIn(const toolkit::Folder& folder, const std::string& replacement,
                                      const std::string& target, std::string& displaced);
  virtual toolkit::SystemError swapBack(const toolkit::Folder& folder, const std::string& target,
                                        const std::string& displaced, std::string& replaced);
  // Gives `from` the name `to`, never replacing a file that has it (kExists).
  virtual toolkit::SystemError renameNoReplace(const toolkit::Folder& folder,
                                               const std::string& from, const std::string& to);
  virtual toolkit::SystemError remove(const toolkit::Folder& folder, const std::string& name);
};

// The system's calls.
SaveCalls& systemSaveCalls();

}  // namespace quillet

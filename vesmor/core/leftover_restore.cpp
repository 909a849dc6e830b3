#include "vesmor/core/leftover_restore.h"

#include <string>
#include <vector>

#include "vesmor/core/set_aside.h"

#include "toolkit/core/platform.h"

namespace vesmor {

namespace {

bool processRuns(long process) {
  if (process == toolkit::platform::processId()) return false;  // none of ours is in flight now
  return toolkit::platform::processRuns(process);
}

}  // namespace

void restoreLeftovers(FolderCalls& calls, const toolkit::Folder& folder) {
  // On Windows deletions go at once: nothing is ever set aside.
  if constexpr (toolkit::platform::kWindows) return;
  // The names are all read before any is given back, which changes the folder.
  for (const std::string& privateName :
       toolkit::platform::namesStartingWith(folder, kPrivateNamePrefix)) {
    const std::optional<PrivateName> parsed = parsePrivateName(privateName);
    if (!parsed) continue;
    if (processRuns(parsed->process)) continue;
    putBack(calls, folder, privateName, parsed->name.value_or(privateName.substr(1)));
  }
}

}  // namespace vesmor

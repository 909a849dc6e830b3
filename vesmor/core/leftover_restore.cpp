#include "vesmor/core/leftover_restore.h"

#include "toolkit/core/platform.h"
#include "vesmor/core/set_aside.h"

namespace vesmor {

void restoreLeftovers(DeletionJournal& journal, FolderCalls& calls, const toolkit::Folder& folder) {
  for (const DeletionJournal::Leftover& leftover : journal.leftovers(folder)) {
    toolkit::FileStatus status;
    if (!toolkit::platform::statusOfName(folder, leftover.privateName, false, status) ||
        DeletionJournal::identityText(status) != leftover.file) {
      // Never set aside, or freed before its line was written, or the name
      // holds another file now: nothing of the journal's is there.
      journal.notFound(folder, leftover.privateName);
      continue;
    }
    if (const auto nameNow = putBack(calls, folder, leftover.privateName, leftover.name)) {
      journal.putBack(folder, leftover.privateName, *nameNow);
    }
  }
}

}  // namespace vesmor

#pragma once

#include "testing/core/temp_folder.h"
#include "vesmor/core/deletion_journal.h"

namespace vesmor {

// A journal of deletions in a folder of the test program's own, for the tests
// and benchmarks that do not look into it.
inline DeletionJournal& scratchJournal() {
  static const TempFolder folder;
  static DeletionJournal journal(folder.path());
  return journal;
}

}  // namespace vesmor

#pragma once

#include <filesystem>
#include <ostream>
#include <string_view>

#include "vesmor/core/deletion_journal.h"

namespace vesmor {

// What `Vesmor --dry-run FOLDER` does: lists the folder as the window does
// (with the mask given), files a crash left set aside counted in under the
// names they would get back (see leftover_restore.h), and runs a click's
// passes in a dry run (see DuplicateRemoval), printing to `out` each file
// that would get its name back, then, in the order the click would delete
// them, each file that would go and the file whose text it holds, then a
// summary. Nothing in the folder changes. Returns the exit status: 0; 1 with
// a message on `errors` when the folder cannot be read, or when the click
// would stop with an error (after what it would delete until then). The
// journal's folder is where the sessions that left files set aside are
// known.
int dryRun(const std::filesystem::path& folder, std::string_view mask, std::ostream& out,
           std::ostream& errors,
           const std::filesystem::path& journalFolder = DeletionJournal::defaultFolder());

}  // namespace vesmor

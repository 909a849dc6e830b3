/*
 * Reads a folder into a list in memory, runs the duplicate passes with the would-be deletions
 * collected in a vector, and prints that vector with a summary.
 */
#include "vesmor/core/dry_run.h"

#include <optional>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/platform.h"
#include "vesmor/core/duplicate_removal.h"
#include "vesmor/core/file_list_in_memory.h"

namespace vesmor {

int dryRun(const std::filesystem::path& folder, std::string_view mask, std::ostream& out,
           std::ostream& errors) {
  std::optional<FileListInMemory> list;
  try {
    list.emplace(toolkit::readFileList(folder, mask));
  } catch (const toolkit::Error& error) {
    errors << "Vesmor: cannot read the folder \"" << toolkit::platform::bytesOf(folder)
           << "\": " << error.what() << "\n";
    return 1;
  }
  // Taken before the passes shrink the list: 10 files with 3 duplicates print as "3 of 10", and 7
  // stay.
  const int listed = list->fileCount();
  std::vector<WouldDelete> deletions;
  DuplicateRemoval removal(deletions);
  std::string stoppedBy;
  try {
    removal.runFirstPass(list->folder(), *list);
    removal.runLaterPasses(list->folder(), *list);
  } catch (const toolkit::Error& error) {
    // Held back so that the deletions found before the error are still printed.
    stoppedBy = error.what();
  }
  for (const WouldDelete& each : deletions) {
    out << each.name << "\t(the same text as " << each.kept << ")\n";
  }
  out << deletions.size() << " of " << listed << " listed files would be deleted, "
      << list->fileCount() << " would stay; nothing was deleted.\n";
  if (stoppedBy.empty()) return 0;
  errors << "Vesmor: the click would stop here with the error: " << stoppedBy << "\n";
  return 1;
}

}  // namespace vesmor

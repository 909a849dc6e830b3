/*
 * Foretells what a click would delete in a folder. dryRun() reads the list, adds the files a crash
 * left hidden as they would come back, and runs the passes of DuplicateRemoval over a list in
 * memory, gathering the deletions in a vector. Files brought back are walked under their private
 * names, and `shownAs` turns these into the listed names for printing. An unreadable folder or an
 * error in the passes gives 1, anything else 0.
 */
#include "vesmor/core/dry_run.h"

#include <map>
#include <optional>
#include <vector>

#include "toolkit/core/error.h"
#include "toolkit/core/folder_listing.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/wildcard_mask.h"
#include "vesmor/core/duplicate_removal.h"
#include "vesmor/core/file_list_in_memory.h"
#include "vesmor/core/leftover_restore.h"
#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

// A file a crash left set aside, as the window's listing would bring it back
// before the click: listed under the name it would get, read through the
// name it has.
struct BroughtBack {
  std::string privateName;
  std::string name;
};

std::vector<BroughtBack> wouldComeBack(DeletionJournal& journal, const toolkit::Folder& folder) {
  std::vector<BroughtBack> found;
  for (const Leftover& leftover : leftoversIn(journal, folder)) {
    toolkit::FileStatus taken;
    std::string name = leftover.name;
    // The old name is tried first. If something in the folder has it by now, the one from
    // visibleNameOf() is tried, and a file that finds both taken is left out.
    if (toolkit::platform::statusOfName(folder, name, false, taken)) {
      name = visibleNameOf(leftover.privateName);
      if (toolkit::platform::statusOfName(folder, name, false, taken)) continue;  // stays hidden
    }
    found.push_back({leftover.privateName, name});
  }
  return found;
}

// The list the click would walk: the listed names and those brought back,
// in the list's order, the latter standing there under their private names
// (each file is read by the name it has now).
toolkit::FileList listAsTheClickFindsIt(toolkit::FileList listed,
                                        const std::vector<BroughtBack>& broughtBack,
                                        std::string_view mask,
                                        std::map<std::string, std::string>& shownAs) {
  if (broughtBack.empty()) return listed;
  std::map<std::string, std::string> privateNameOf;
  for (const BroughtBack& file : broughtBack) {
    // The loop does not stop at a match, so a name that fits two patterns of the mask is added
    // twice.
    for (const std::string& pattern : toolkit::maskPatterns(mask)) {
      if (toolkit::platform::isHiddenName(file.name) ||
          !toolkit::matchesPattern(file.name, pattern))
        continue;
      listed.names.push_back(file.name);
      privateNameOf[file.name] = file.privateName;
    }
  }
  // Sorting comes before the private names are put in, as they would sort elsewhere and change the
  // order of the walk. A hidden "b.txt" thus keeps its place between "a.txt" and "c.txt", though
  // it is read as ".vesmor-...".
  toolkit::sortFileNames(listed.names);
  for (std::string& name : listed.names) {
    const auto found = privateNameOf.find(name);
    if (found == privateNameOf.end()) continue;
    shownAs[found->second] = name;
    name = found->second;
  }
  return listed;
}

}  // namespace

int dryRun(const std::filesystem::path& folder, std::string_view mask, std::ostream& out,
           std::ostream& errors, const std::filesystem::path& journalFolder) {
  // Declared outside the try block and filled inside it, so that the list outlives the block while
  // errors in reading are caught there.
  std::optional<FileListInMemory> list;
  std::vector<BroughtBack> broughtBack;
  std::map<std::string, std::string> shownAs;  // by private name
  try {
    toolkit::FileList listed = toolkit::readFileList(folder, mask);
    DeletionJournal journal(journalFolder);
    // Has to run before the next statement, which moves `listed` away together with its folder.
    broughtBack = wouldComeBack(journal, listed.folder);
    list.emplace(listAsTheClickFindsIt(std::move(listed), broughtBack, mask, shownAs));
  } catch (const toolkit::Error& error) {
    errors << "Vesmor: cannot read the folder \"" << toolkit::platform::bytesOf(folder)
           << "\": " << error.what() << "\n";
    return 1;
  }
  // Names that were not brought back are missing from the map and pass unchanged.
  const auto shown = [&](const std::string& name) {
    const auto found = shownAs.find(name);
    return found == shownAs.end() ? name : found->second;
  };
  // Taken before the passes, which shorten the list: with 5 files and 2 deletions the summary says
  // "2 of 5" and that 3 would stay.
  const int listed = list->fileCount();
  std::vector<WouldDelete> deletions;
  DuplicateRemoval removal(deletions);
  std::string stoppedBy;
  try {
    removal.runFirstPass(list->folder(), *list);
    removal.runLaterPasses(list->folder(), *list);
  } catch (const toolkit::Error& error) {
    // Kept instead of returning at once, so that the deletions found before the error are still
    // printed; the error follows them, with status 1.
    stoppedBy = error.what();
  }
  for (const BroughtBack& file : broughtBack) {
    out << file.privateName << "\t(left hidden by a Vesmor that ended; it would be "
        << "listed again as " << file.name << ")\n";
  }
  for (const WouldDelete& each : deletions) {
    out << shown(each.name) << "\t(the same text as " << shown(each.kept) << ")\n";
  }
  out << deletions.size() << " of " << listed << " listed files would be deleted, "
      << list->fileCount() << " would stay; nothing was deleted.\n";
  if (stoppedBy.empty()) return 0;
  errors << "Vesmor: the click would stop here with the error: " << stoppedBy << "\n";
  return 1;
}

}  // namespace vesmor

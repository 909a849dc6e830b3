/*
 * Finds files still hidden under private names in a folder and renames them back. A private name
 * that carries a session is judged by whether that session has ended; one without a session is
 * only gathered, then checked against the journal's records in a single query. Restoring runs this
 * search first, then renames each find and reports the successes to the journal.
 */
#include "vesmor/core/leftover_restore.h"

#include <set>

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/paths.h"
#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

// A session never sets a folder aside.
bool isFileOrLink(const toolkit::Folder& folder, const std::string& name) {
  toolkit::FileStatus status;
  // A name whose status cannot be read counts as neither file nor link, so it is passed over.
  return toolkit::platform::statusOfName(folder, name, false, status) &&
         !toolkit::platform::isFolder(status);
}

bool isUsableName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && toolkit::platform::isValidFileName(name);
}

}  // namespace

std::vector<Leftover> leftoversIn(DeletionJournal& journal, const toolkit::Folder& folder) {
  const DeletionJournal::EndedSessions ended = journal.endedSessions();
  if (!ended.any()) return {};
  std::vector<Leftover> found;
  std::set<std::string> olderNames;
  for (const std::string& privateName :
       toolkit::platform::namesStartingWith(folder, kPrivateNamePrefix)) {
    const auto parsed = parsePrivateName(privateName);
    if (!parsed) continue;
    if (parsed->session.empty()) {
      if (ended.older) olderNames.insert(privateName);
      continue;
    }
    if (!ended.sessions.count(parsed->session) || !isFileOrLink(folder, privateName)) {
      continue;
    }
    std::string name = parsed->name;
    // With no answer from the journal the name becomes empty, which isUsableName rejects, so the
    // visible form of the private name is used.
    if (parsed->cut) name = journal.nameSetAsideAs(privateName).value_or(std::string());
    if (!isUsableName(name)) name = visibleNameOf(privateName);
    found.push_back({privateName, name});
  }
  for (const auto& older : journal.olderLeftovers(folder, olderNames)) {
    // Only while the name holds the very file the journal names: files older
    // Vesmors set aside were told apart by their number alone.
    toolkit::FileStatus status;
    if (toolkit::platform::statusOfName(folder, older.privateName, false, status) &&
        DeletionJournal::identityText(status) == older.file && isUsableName(older.name)) {
      found.push_back({older.privateName, older.name});
    }
  }
  return found;
}

void restoreLeftovers(DeletionJournal& journal, FolderCalls& calls, const toolkit::Folder& folder) {
  for (const Leftover& leftover : leftoversIn(journal, folder)) {
    // The name obtained may differ from the one asked for, so the journal is given the returned
    // one; without a result nothing is recorded.
    if (const auto nameNow = putBack(calls, folder, leftover.privateName, leftover.name)) {
      journal.putBack(folder, leftover.privateName, *nameNow);
    }
  }
}

}  // namespace vesmor

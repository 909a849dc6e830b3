#pragma once

#include <string>
#include <vector>

#include "toolkit/core/folder.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/folder_calls.h"

namespace vesmor {

// A file set aside (see set_aside.h) by a process that ended before it was
// freed or put back, a crash for instance, may hold a text found nowhere else:
// the crash may have come between setting it aside and checking it. Such a
// file gets its name back when its folder is listed, so that the listing
// lists it and a click compares it.
struct Leftover {
  std::string privateName;
  // The name it is to get back: its own, or, when only the end of it was
  // kept and the journal no longer tells the rest, its private name without
  // the leading "." (nothing stays hidden).
  std::string name;
};

// The files of the folder to give back: those whose names carry a session of
// this user's that has ended (see DeletionJournal::endedSessions), and files
// of Vesmors before sessions had names, while the journal names them and
// they are the very files it names. Files of sessions still running are left
// to them; this process's own count as ended, so ask while it deletes
// nothing. Anything else is left alone, folders and whatever merely looks
// like a file set aside. One look at the folder's names, and none at all
// while no session has ended with files set aside.
std::vector<Leftover> leftoversIn(DeletionJournal& journal, const toolkit::Folder& folder);

// Gives every such file its name back (or, when that name is taken, its
// private name without the leading "."), never replacing anything, and
// records it. Whatever cannot be put back now stays hidden, for the next
// call.
void restoreLeftovers(DeletionJournal& journal, FolderCalls& calls, const toolkit::Folder& folder);

}  // namespace vesmor

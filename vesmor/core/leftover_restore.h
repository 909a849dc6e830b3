#pragma once

#include "toolkit/core/folder.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/folder_calls.h"

namespace vesmor {

// A file set aside (see set_aside.h) by a process that ended before it was
// freed or put back, a crash for instance, may hold a text found nowhere else:
// the crash may have come between setting it aside and checking it. Gives
// every such file of the folder its name back (or, when that name is taken,
// its private name without the leading "."), so that a listing that follows
// lists it and a click compares it. Only files the journal names, and only
// while they are the very files it names, are touched: a file of the user's
// that merely looks like one is left alone. Files of sessions still running
// are left to them; this process's own are given back too, so call it while
// this process deletes nothing (before a listing). Whatever cannot be put back
// now stays hidden, for the next call.
void restoreLeftovers(DeletionJournal& journal, FolderCalls& calls, const toolkit::Folder& folder);

}  // namespace vesmor

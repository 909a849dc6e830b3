#pragma once

#include "vesmor/core/folder_calls.h"

namespace vesmor {

// A file set aside (see set_aside.h) by a process that ended before it was
// freed or put back, a crash for instance, may hold a text found nowhere else:
// the crash may have come between setting it aside and checking it. Gives
// every such file in the current folder its name back (or, when that name is
// taken, its private name without the leading "."), so that it is listed and
// compared again. Files of processes still running are left to them.
void restoreLeftovers(FolderCalls& calls, const toolkit::Folder& folder);

}  // namespace vesmor

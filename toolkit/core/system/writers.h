#pragma once

#include <string>

#include "toolkit/core/system/system_error.h"

namespace toolkit {
class Folder;
}

// Keeping other programs from writing a file while it is looked at, and
// telling when one has it open for writing: a read lease on Linux; on
// Windows the handle a deletion holds the file by.
namespace toolkit::platform {

// Makes sure that no other open file has the opened file open for writing,
// and that none opens it for writing while the descriptor is open (on Linux
// a read lease, under which an open for writing waits until the descriptor
// is closed; on Windows a deletion's own handle does it, see
// openForDeletion). No error when it holds; kInUse when the file is open for
// writing elsewhere; any other error when the system cannot promise it (a
// file of another user, a file system without leases): then nothing holds,
// and nobody can know that no program writes the file.
SystemError keepWritersOut(int descriptor);
// Whether what keepWritersOut() made sure of holds still: no program has
// begun to open the file for writing since (on Linux one that did waits for
// the lease, which it has asked to break).
bool writersStillOut(int descriptor);
// Lets writers in again after keepWritersOut(): the lease goes.
void letWritersIn(int descriptor);

// Deleting a file through a handle (Windows): opens the name itself (a
// symbolic link as the link) for reading and for deletion, letting others
// read it but not write, rename or delete it meanwhile: no error and a
// descriptor, kInUse when another program has it open in a way that
// conflicts (for writing, say), or another error. kNotImplemented on POSIX
// systems, whose deletions go by rename.
SystemError openForDeletion(const Folder& folder, const std::string& name, int& descriptor);
// Marks the opened file to be deleted when its descriptor is closed: no
// error, or the error (kNotImplemented on POSIX systems).
SystemError deleteWhenClosed(int descriptor);

}  // namespace toolkit::platform

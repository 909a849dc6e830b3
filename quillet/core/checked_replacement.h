#pragma once

#include <string>

#include "quillet/core/save_calls.h"
#include "toolkit/core/folder.h"

namespace quillet {

// Makes the file of that name in the folder hold exactly the bytes. They are
// written whole under a fresh temporary name there (temporaryCopyName's; held
// by this process until the save is done, see removeAbandonedCopies), flushed
// to the disk and then swapped in for the name, so that a failure leaves the
// folder as it was and a file elsewhere that the old one was a hard link of is
// never written. An existing file that is no plain file (a symbolic link
// included), that is read-only, or that is the file named neverWrite is
// refused, and so is whatever the swap finds under the name that is not the
// very file checked before writing, or no longer passes that check (it gets
// its name back); a name taken while the bytes were written is never
// replaced. A replaced file's permissions are kept. No error, or the error.
toolkit::SystemError replaceChecked(SaveCalls& calls, const toolkit::Folder& folder,
                                    const std::string& name, const std::string& bytes,
                                    const std::string& neverWrite);

}  // namespace quillet

#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "toolkit/core/folder.h"
#include "vesmor/core/listed_file.h"
#include "vesmor/core/text_loader.h"

namespace vesmor {

// Runs work(index, loader) for every index below `count`, spread over the
// machine's cores (the calling thread among them, each thread with a loader
// of its own); returns once every index is done. `work` must not throw.
void onEveryCore(std::size_t count,
                 const std::function<void(std::size_t index, TextLoader& loader)>& work);

// What a pass must know of the listed files before it plans its walk, found
// out on every core. Files are named by their records, which must stay in
// place meanwhile.

// Reads the start of each file's text, as its first pass does (a short file
// whole). A file that cannot be read keeps the reason, for the walk to report
// where it reaches it; so does one too large to be loaded.
void readStarts(const toolkit::Folder& folder, const std::vector<ListedFile*>& files);

// As a later pass does: each file is looked up again, and its start read
// again when it is no longer the file, or not in the state, it was read in.
void checkTexts(const toolkit::Folder& folder, const std::vector<ListedFile*>& files);

// Whether two readable files share a start: only then may two share a text.
bool anyStartShared(const std::vector<ListedFile*>& files);

// Reads whole the files read in part whose start another file shares: only
// they may share a text.
void readWholeWhereStartsAreShared(const toolkit::Folder& folder,
                                   const std::vector<ListedFile*>& files);

// Reads each file's whole text.
void readTexts(const toolkit::Folder& folder, const std::vector<ListedFile*>& files);

// Asks what the passes' rules need of every readable file whose fingerprint
// another one shares (read-only, taken out of its folder only with a refusal,
// a link's targets; with askInUse also whether another program keeps it from
// going, which a deletion finds out anyway); the files kept open of the
// others are closed.
void askOfTwins(const toolkit::Folder& folder, const std::vector<ListedFile*>& files,
                bool askInUse);

}  // namespace vesmor

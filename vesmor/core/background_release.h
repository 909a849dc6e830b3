#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "toolkit/core/whole_file.h"
#include "vesmor/core/deletion_journal.h"
#include "vesmor/core/folder_calls.h"
#include "vesmor/core/free_pace.h"
#include "vesmor/core/worker_pool.h"

namespace vesmor {

// Frees files that a deletion has already taken out of the folder (set aside
// under a private name, see set_aside.h): at once, or on worker threads while
// the walk goes on when frees wait for the disk (see free_pace.h). Every free
// and every name given back is written to the journal of deletions.
class BackgroundRelease {
 public:
  struct Failure {
    const toolkit::Folder* folder = nullptr;
    std::string name;  // the file's name before it was set aside
    int errorNumber = 0;
  };

  BackgroundRelease(DeletionJournal& journal, FolderCalls& calls);

  // Frees the file set aside as `privateName` (it was `name`, a copy of
  // `kept`) unless it has changed since it was last checked, with the status
  // `checkedAs`, or, when `leased` says that `opened` keeps writers out (see
  // platform::keepWritersOut), a program has begun to open it for writing
  // since: then, as when the system refuses to free it, it gets its name
  // back. `opened` is the file opened, kept open until its name is gone, or
  // none. The folder must outlive the release (see wait()). Waits while many
  // files wait to be freed: a folder that can no longer be written leaves
  // only those hidden.
  void release(const toolkit::Folder& folder, std::string privateName, std::string name,
               std::string kept, const toolkit::FileStatus& checkedAs, toolkit::WholeFile opened,
               bool leased);

  // Gives a file set aside its name back at once (see putBack()); one that
  // cannot have it back is counted as hidden.
  void giveBack(const toolkit::Folder& folder, const std::string& privateName,
                const std::string& name);

  // Waits until every file handed over is freed or back; the next file is
  // freed at once again.
  void wait();

  // The first refusal since the last call, if any.
  std::optional<Failure> takeFailure();
  // Whether a refusal waits to be taken.
  bool failed();
  // How many files could get their names back neither after a refusal nor
  // after a change, since the last call: they stay under their hidden names,
  // their journal entries open.
  int takeHiddenCount();

 private:
  struct Job {
    const toolkit::Folder* folder = nullptr;
    std::string privateName;
    std::string name;
    std::string kept;
    toolkit::FileStatus checkedAs;
    toolkit::WholeFile opened;
    bool leased = false;
  };

  void finish(Job& job, bool checkFirst);

  DeletionJournal& journal_;
  FolderCalls& calls_;
  // Only the releasing thread uses it; each pass begins afresh.
  FreePace pace_;
  std::mutex mutex_;  // for the two below
  std::optional<Failure> failure_;
  int hidden_ = 0;
  WorkerPool workers_;  // last: it ends first, waiting for every free
};

}  // namespace vesmor

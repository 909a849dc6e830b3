#include "vesmor/core/verified_deletion.h"

#include <cerrno>

#include "toolkit/core/error.h"
#include "toolkit/core/platform.h"
#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

[[noreturn]] void throwCannotDelete(const toolkit::Folder& folder, const std::string& name,
                                    int errorNumber) {
  throw toolkit::Error("Cannot delete file \"" + folder.fullPath(name) + "\". " +
                       toolkit::systemErrorDescription(errorNumber));
}

// The file that was read, not written since: the rename that set it aside
// changed its change time, nothing else.
bool sameUnchangedFile(const toolkit::FileStatus& now, const toolkit::FileStatus& read) {
  return now.sameFileAs(read) && now.size == read.size && now.modifiedNs == read.modifiedNs &&
         now.mode == read.mode;
}

}  // namespace

void VerifiedDeletion::throwIfReleaseFailed() {
  if (const auto failure = release_.takeFailure()) {
    throwCannotDelete(*failure->folder, failure->name, failure->errorNumber);
  }
}

void VerifiedDeletion::finish() {
  ahead_.clear();
  release_.wait();
  throwIfReleaseFailed();
}

void VerifiedDeletion::abandon() noexcept {
  ahead_.clear();
  release_.wait();
  release_.takeFailure();
}

DeletionOutcome VerifiedDeletion::deleteIfSameText(const toolkit::Folder& folder,
                                                   const std::string& reference,
                                                   const std::string& candidate,
                                                   VerifiedTexts& seen,
                                                   const PointedTo& pointedTo) {
  throwIfReleaseFailed();
  LoadFailure failure;
  // A file loaded ahead comes with its text, which the loader uses only while
  // the file is unchanged; the checks before the candidate goes are the same.
  ahead_.take(reference, referenceLoader_);
  // Unchecked: takeOut() checks the kept file's name after the candidate left.
  seen.referenceText =
      referenceLoader_.reloadKeptText(folder, reference, seen.referenceSignature, failure);
  if (failure) toolkit::throwReadFailure(folder, reference, failure);
  ahead_.take(candidate, candidateLoader_);
  seen.candidateText = candidateLoader_.loadText(folder, candidate, seen.candidateSignature,
                                                 TextLoader::Keep::kOpen);
  const FileSignature& kept = seen.referenceSignature;
  const FileSignature& copy = seen.candidateSignature;
  DeletionOutcome outcome = DeletionOutcome::kTextsDiffer;
  if (seen.referenceText == seen.candidateText) {
    const bool refused = copy.sameFileAs(kept) || (kept.nameIsLink() && !copy.nameIsLink()) ||
                         isReadOnly(folder, candidate, copy) || pointedTo(copy);
    outcome = refused ? DeletionOutcome::kRefused : takeOut(folder, reference, candidate, seen);
  }
  candidateLoader_.closeKeptFile();
  return outcome;
}

// Reading, comparing and removing by name leave a gap in which another
// program may put a new file under the candidate's name (an editor or a sync
// client saves by renaming a fresh file over the old one), or change the kept
// file. So the candidate is first set aside under a private name: what moved
// is then checked to be the very file that was read, and the kept file to be
// unchanged; only then is it freed, and otherwise it gets its name back.
DeletionOutcome VerifiedDeletion::takeOut(const toolkit::Folder& folder,
                                          const std::string& reference,
                                          const std::string& candidate, const VerifiedTexts& seen) {
  if constexpr (toolkit::platform::kWindows) {
    // There the candidate goes at once by name, with the system's own
    // deletion: the set-aside below needs POSIX renames and descriptors.
    const int error = calls_.remove(folder, candidate);
    if (error == ENOENT) return DeletionOutcome::kRefused;
    if (error != 0) throwCannotDelete(folder, candidate, error);
    return DeletionOutcome::kDeleted;
  }
  const FileSignature& read = seen.candidateSignature;
  if (!read.nameIsLink()) {
    // Written since it was read? Its change time tells, until the rename
    // below changes it.
    toolkit::FileStatus now;
    if (!toolkit::platform::statusOfDescriptor(candidateLoader_.keptDescriptor(), now) ||
        now != read.file) {
      return DeletionOutcome::kRefused;
    }
  }
  // Closed now: the last close of a deleted file frees its blocks, which may
  // wait for the disk (see BackgroundRelease).
  candidateLoader_.closeKeptFile();
  const SetAside aside = setAside(calls_, folder, candidate);
  if (aside.errorNumber == ENOENT) return DeletionOutcome::kRefused;  // gone meanwhile
  if (aside.errorNumber != 0) throwCannotDelete(folder, candidate, aside.errorNumber);

  toolkit::FileStatus moved;
  bool same = toolkit::platform::statusOfName(folder, aside.privateName, false, moved);
  if (same && read.nameIsLink()) {
    // A link goes alone; its target stays, whatever it holds.
    same = toolkit::platform::isLinkStatus(moved) && read.nameHolds(moved);
  } else if (same) {
    same = sameUnchangedFile(moved, read.file);
  }
  FileSignature keptNow;
  const bool keptUnchanged =
      currentSignature(folder, reference, keptNow) && keptNow == seen.referenceSignature;
  if (!keptUnchanged) referenceLoader_.closeKeptFile();  // the next deletion opens it anew
  if (!same || !keptUnchanged) {
    putBack(calls_, folder, aside.privateName, candidate);
    return DeletionOutcome::kRefused;
  }
  release_.release(folder, aside.privateName, candidate, moved);
  return DeletionOutcome::kDeleted;
}

}  // namespace vesmor

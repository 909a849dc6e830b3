#include "vesmor/core/verified_deletion.h"

#include <cerrno>

#include "toolkit/core/error.h"
#include "toolkit/core/platform.h"
#include "vesmor/core/set_aside.h"

namespace vesmor {
namespace {

// Renames of a file to a fresh private name before the attempt is given up.
constexpr int kMostPrivateNames = 100;

std::string hiddenFilesText(int hidden) {
  if (hidden == 0) return {};
  return std::to_string(hidden) + (hidden == 1 ? " file stays" : " files stay") +
         " hidden in the folder under names beginning with \"" + std::string(kPrivateNamePrefix) +
         "\"; they get their names back when the folder is listed again and can be written";
}

// The same file or link as before, whatever became of its times or size.
bool sameIdentity(const FileSignature& now, const FileSignature& before) {
  return now.sameFileAs(before) && now.linkDevice == before.linkDevice &&
         now.linkInode == before.linkInode;
}

// What the journal names as the file set aside: the link itself for a link.
toolkit::FileStatus setAsideFile(const FileSignature& read) {
  if (!read.nameIsLink()) return read.file;
  toolkit::FileStatus link;
  link.device = read.linkDevice;
  link.inode = read.linkInode;
  return link;
}

}  // namespace

// Before anything is reported, every file on its way out ends its way, freed
// or back under its name, so that the count of those left hidden is whole.
void VerifiedDeletion::stop(const toolkit::Folder& folder, const std::string& name,
                            int errorNumber) {
  ahead_.clear();
  release_.wait();
  release_.takeFailure();
  const int hidden = release_.takeHiddenCount();
  journal_.flushQuietly();
  std::string text = "Cannot delete file \"" + folder.fullPath(name) + "\". " +
                     toolkit::systemErrorDescription(errorNumber);
  if (hidden > 0) text += ". " + hiddenFilesText(hidden);
  throw toolkit::Error(text);
}

void VerifiedDeletion::throwIfReleaseFailed() {
  if (!release_.failed()) return;
  release_.wait();
  if (const auto failure = release_.takeFailure()) {
    stop(*failure->folder, failure->name, failure->errorNumber);
  }
}

void VerifiedDeletion::finish() {
  ahead_.clear();
  release_.wait();
  throwIfReleaseFailed();
  // Files that could not get their names back after a change found at the
  // last moment are no failure of a deletion, but the user must hear of them.
  if (const int hidden = release_.takeHiddenCount(); hidden > 0) {
    journal_.flushQuietly();
    throw toolkit::Error(hiddenFilesText(hidden));
  }
  journal_.flush();
}

void VerifiedDeletion::abandon() noexcept {
  ahead_.clear();
  release_.wait();
  release_.takeFailure();
  release_.takeHiddenCount();
  journal_.flushQuietly();
}

DeletionOutcome VerifiedDeletion::deleteIfSameText(const toolkit::Folder& folder,
                                                   const std::string& reference,
                                                   const std::string& candidate,
                                                   VerifiedTexts& seen, const PointedTo& pointedTo,
                                                   const KnownTexts* known) {
  throwIfReleaseFailed();
  seen = {};
  // A file opened ahead is taken as it was opened; the checks before the
  // candidate goes are the same.
  ahead_.take(reference, referenceLoader_);
  ahead_.take(candidate, candidateLoader_);
  if (!known || !keepBothIfUnchanged(folder, reference, candidate, seen, *known)) {
    LoadFailure failure;
    // Unchecked: takeOut() checks the kept file's name after the candidate left.
    seen.referenceText =
        referenceLoader_.reloadKeptText(folder, reference, seen.referenceSignature, failure);
    if (failure) toolkit::throwReadFailure(folder, reference, failure);
    seen.candidateText = candidateLoader_.loadText(folder, candidate, seen.candidateSignature,
                                                   TextLoader::Keep::kOpen);
    seen.textsRead = true;
  }
  const FileSignature& kept = seen.referenceSignature;
  const FileSignature& copy = seen.candidateSignature;
  DeletionOutcome outcome = DeletionOutcome::kTextsDiffer;
  if (!seen.textsRead || seen.referenceText == seen.candidateText) {
    const bool refused = copy.sameFileAs(kept) || (kept.nameIsLink() && !copy.nameIsLink()) ||
                         isReadOnly(folder, candidate, copy) || pointedTo(copy);
    outcome = refused ? DeletionOutcome::kRefused : takeOut(folder, reference, candidate, seen);
  }
  candidateLoader_.closeKeptFile();
  return outcome;
}

// Both files open and unchanged since their equal fingerprints were taken.
// A dry run reads them: it predicts from the texts, not from fingerprints.
bool VerifiedDeletion::keepBothIfUnchanged(const toolkit::Folder& folder,
                                           const std::string& reference,
                                           const std::string& candidate, VerifiedTexts& seen,
                                           const KnownTexts& known) {
  // A link goes without its target being read after it is set aside, so its
  // text is compared before.
  return !dryRun_ && known.referenceFingerprint == known.candidateFingerprint &&
         !known.referenceSignature.nameIsLink() && !known.candidateSignature.nameIsLink() &&
         referenceLoader_.keepIfUnchanged(folder, reference, known.referenceSignature,
                                          seen.referenceSignature) &&
         candidateLoader_.keepIfUnchanged(folder, candidate, known.candidateSignature,
                                          seen.candidateSignature);
}

// Reading, comparing and removing by name leave a gap in which another
// program may put a new file under the candidate's name (an editor or a sync
// client saves by renaming a fresh file over the old one), or write into
// either file, keeping its size and even its times (a clock that steps by a
// second, or a writer that puts the old time back). So the candidate is first
// set aside under a private name, where no program finds it by its old name:
// what moved is then checked to be the very file that was read, and both
// files are read once more and compared as they are then. Times and sizes
// only ever tell early that something changed; the texts decide. Only then
// is the candidate freed, and otherwise it gets its name back.
DeletionOutcome VerifiedDeletion::takeOut(const toolkit::Folder& folder,
                                          const std::string& reference,
                                          const std::string& candidate, VerifiedTexts& seen) {
  if (dryRun_) return predictTakeOut(folder, reference, candidate, seen);
  if constexpr (toolkit::platform::kWindows) return deleteHeld(folder, reference, candidate, seen);
  const FileSignature& read = seen.candidateSignature;
  if (seen.textsRead && !read.nameIsLink()) {
    // Written since it was read? Its times and size may tell at once.
    toolkit::FileStatus now;
    if (!toolkit::platform::statusOfDescriptor(candidateLoader_.keptDescriptor(), now) ||
        now != read.file) {
      return DeletionOutcome::kRefused;
    }
  }

  // The journal hears of it first, so that a crash at any moment after
  // leaves a record of where the file is.
  std::string privateName;
  bool cut = false;
  for (int attempt = 0;; ++attempt) {
    privateName = privateNameFor(journal_.session(), candidate, cut);
    journal_.settingAside(folder, privateName, candidate, reference, setAsideFile(read));
    const int error = setAside(calls_, folder, candidate, privateName);
    if (error == 0) break;
    journal_.notSetAside(folder, privateName);
    if (error == ENOENT) return DeletionOutcome::kRefused;  // gone meanwhile
    if (error == ENAMETOOLONG && !cut) {
      cut = true;
    } else if (error != EEXIST || attempt + 1 == kMostPrivateNames) {
      stop(folder, candidate, error);
    }
  }

  toolkit::FileStatus moved;
  bool leased = false;
  bool same = toolkit::platform::statusOfName(folder, privateName, false, moved);
  if (same && read.nameIsLink()) {
    // A link goes alone; its target stays, whatever it holds.
    same = toolkit::platform::isLinkStatus(moved) && read.nameHolds(moved);
    FileSignature keptNow;
    same = same && currentSignature(folder, reference, keptNow) &&
           sameIdentity(keptNow, seen.referenceSignature);
  } else if (same) {
    // A program that has the file open for writing could still write into
    // it after the last look: such a file is in use, and stays. So does a
    // file for which the system cannot promise that none has (another user's
    // file, a file system without leases): nobody can know it.
    leased = moved.sameFileAs(read.file) &&
             toolkit::platform::keepWritersOut(candidateLoader_.keptDescriptor()) == 0;
    same = leased && stillTheSameText(folder, reference, seen, moved);
  }
  toolkit::WholeFile opened = candidateLoader_.takeKeptFile();
  if (!same) {
    opened.close();
    // The next deletion opens the kept file anew.
    referenceLoader_.closeKeptFile();
    release_.giveBack(folder, privateName, candidate);
    return DeletionOutcome::kRefused;
  }
  release_.release(folder, privateName, candidate, reference, moved, std::move(opened), leased);
  return DeletionOutcome::kDeleted;
}

// What the click would do here, as far as it can be known without changing
// anything: it would stop where the system refuses to take the copy out of
// its folder, and the copy would stay where another program has it open for
// writing, or where nobody can tell (see takeOut and deleteHeld). The lease
// taken to find that out goes as the copy's file is closed.
DeletionOutcome VerifiedDeletion::predictTakeOut(const toolkit::Folder& folder,
                                                 const std::string& reference,
                                                 const std::string& candidate,
                                                 const VerifiedTexts& seen) {
  if constexpr (toolkit::platform::kWindows) {
    int descriptor = -1;
    const int error = calls_.openForDeletion(folder, candidate, descriptor);
    if (error == ENOENT || error == EBUSY) return DeletionOutcome::kRefused;
    if (error != 0) stop(folder, candidate, error);
    toolkit::platform::closeDescriptor(descriptor);
  } else {
    if (const int error = toolkit::platform::renameRefusal(folder, candidate); error != 0) {
      stop(folder, candidate, error);
    }
    if (!seen.candidateSignature.nameIsLink() &&
        toolkit::platform::keepWritersOut(candidateLoader_.keptDescriptor()) != 0) {
      return DeletionOutcome::kRefused;
    }
  }
  dryRun_->push_back({candidate, reference});
  return DeletionOutcome::kDeleted;
}

// Windows lets a file be held so that nobody else writes, renames or deletes
// it, and deleted through that very handle: the candidate is held so, checked
// to be the very file (or link) that was read, and read again through the
// handle; the kept file is held the same way while its name is seen to lead
// to the file that was read, and read again. Only when both texts are still
// equal is the candidate marked to go, and it goes as the handle closes.
// Nothing is ever hidden, so nothing is left to put back after a crash.
DeletionOutcome VerifiedDeletion::deleteHeld(const toolkit::Folder& folder,
                                             const std::string& reference,
                                             const std::string& candidate, VerifiedTexts& seen) {
  const FileSignature& read = seen.candidateSignature;
  int descriptor = -1;
  const int openError = calls_.openForDeletion(folder, candidate, descriptor);
  // Gone meanwhile, or open elsewhere in a way that excludes us (for writing,
  // say): in use, so it stays.
  if (openError == ENOENT || openError == EBUSY) return DeletionOutcome::kRefused;
  if (openError != 0) stop(folder, candidate, openError);
  toolkit::WholeFile held;
  if (held.adopt(descriptor) != 0) return DeletionOutcome::kRefused;
  const toolkit::FileStatus& now = held.status();
  const bool sameAsRead = read.nameIsLink()
                              ? toolkit::platform::isLinkStatus(now) && read.nameHolds(now)
                              : now == read.file;
  if (!sameAsRead) return DeletionOutcome::kRefused;

  const auto releaseBoth = [&] {
    candidateLoader_.closeKeptFile();
    referenceLoader_.closeKeptFile();
  };
  LoadFailure failure;
  FileSignature keptNow;
  const std::string_view keptText =
      referenceLoader_.tryLoadText(folder, reference, keptNow, failure, TextLoader::Keep::kHold);
  if (failure || !sameIdentity(keptNow, seen.referenceSignature)) {
    referenceLoader_.closeKeptFile();
    return DeletionOutcome::kRefused;
  }
  seen.referenceText = keptText;
  candidateLoader_.keepFile(std::move(held));
  if (!read.nameIsLink()) {
    // A link goes alone, whatever its target holds.
    const auto candidateText = candidateLoader_.rereadKeptFile();
    if (!candidateText || *candidateText != keptText) {
      if (candidateText) seen.candidateText = *candidateText;
      releaseBoth();
      return DeletionOutcome::kRefused;
    }
    seen.candidateText = *candidateText;
  }
  try {
    journal_.deleting(folder, candidate, reference, setAsideFile(read));
  } catch (...) {
    releaseBoth();
    throw;
  }
  if (const int error = calls_.deleteWhenClosed(candidateLoader_.keptDescriptor()); error != 0) {
    releaseBoth();
    stop(folder, candidate, error);
  }
  releaseBoth();
  journal_.deletedAtOnce(folder, candidate, reference);
  return DeletionOutcome::kDeleted;
}

// Both files read again now: the candidate through the descriptor it was read
// by (its name is private), the kept file through its own once its name is
// seen to lead to it still. A write while the candidate is read shows in its
// status, which `checkedAs` holds as it was set aside and becomes after the
// reading, for the free to check once more.
bool VerifiedDeletion::stillTheSameText(const toolkit::Folder& folder, const std::string& reference,
                                        VerifiedTexts& seen, toolkit::FileStatus& checkedAs) {
  FileSignature keptNow;
  if (referenceLoader_.keptDescriptor() < 0 || !currentSignature(folder, reference, keptNow) ||
      !sameIdentity(keptNow, seen.referenceSignature)) {
    return false;
  }
  const int descriptor = candidateLoader_.keptDescriptor();
  const toolkit::FileStatus before = checkedAs;
  toolkit::FileStatus after;
  const auto candidateNow = candidateLoader_.rereadKeptFile();
  const auto keptText = referenceLoader_.rereadKeptFile();
  if (!candidateNow || !keptText) return false;
  seen.candidateText = *candidateNow;
  seen.referenceText = *keptText;
  seen.textsRead = true;
  if (!toolkit::platform::statusOfDescriptor(descriptor, after) || after != before) return false;
  checkedAs = after;
  return *candidateNow == *keptText;
}

}  // namespace vesmor

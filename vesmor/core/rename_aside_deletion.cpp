#include "vesmor/core/rename_aside_deletion.h"

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/writers.h"
#include "vesmor/core/set_aside.h"
#include "vesmor/core/text_fingerprints.h"

namespace vesmor {
namespace {

using Kind = toolkit::SystemError::Kind;

// Renames of a file to a fresh private name before the attempt is given up.
constexpr int kMostPrivateNames = 100;

}  // namespace

RenameAsideDeletion::~RenameAsideDeletion() { RenameAsideDeletion::letGo(); }

void RenameAsideDeletion::askWhetherInUse(const toolkit::Folder& folder, ListedFile& file) {
  if (file.signature.nameIsLink()) return;
  toolkit::WholeFile probe;
  const toolkit::WholeFile* opened = &file.opened;
  if (!opened->isOpen()) {
    if (probe.open(folder, file.name)) {
      file.inUse = true;  // gone or changed: no promise can be had
      return;
    }
    opened = &probe;
  }
  if (toolkit::platform::keepWritersOut(opened->descriptor())) {
    file.inUse = true;
  } else {
    toolkit::platform::letWritersIn(opened->descriptor());
  }
}

void RenameAsideDeletion::letGo() {
  keptLoader_.closeKeptFile();
  copyLoader_.closeKeptFile();
  keptRead_ = false;
  keptLoader_.freeLongRoom();
  copyLoader_.freeLongRoom();
  if (folder_) journal_.deleted(*folder_, deleted_);
  deleted_.clear();
}

// The kept file is opened and its name seen to lead to the file planned; a
// lease keeps every writer out while its copies are compared (one that asks
// to open it for writing waits until the lease goes), so its text is read
// once. Without a lease (another program writes it, or it is another user's)
// it is read again for each copy, unless it already surprised this click.
bool RenameAsideDeletion::keepFrom(const toolkit::Folder& folder, const ListedFile& kept) {
  if (folder_ && folder_ != &folder) letGo();
  folder_ = &folder;
  keptLoader_.closeKeptFile();
  keptLeased_ = false;
  keptRead_ = false;
  if (!keptLoader_.openAndKeep(folder, kept.name)) return false;
  FileSignature opened;
  if (!currentSignature(folder, kept.name, opened) || !sameIdentity(opened, kept.signature)) {
    keptLoader_.closeKeptFile();
    return false;
  }
  keptSignature_ = opened;
  keptLeased_ = !calls_.keepWritersOut(keptLoader_.keptDescriptor());
  // A kept file that turned out otherwise earlier in this click (a program
  // waited to write it, or it changed) may be in a writer's hands by now,
  // about to write after the last comparison: its copies go only while it is
  // held against writers.
  if (!keptLeased_ && kept.surprises > 0) {
    keptLoader_.closeKeptFile();
    return false;
  }
  return true;
}

std::optional<std::string_view> RenameAsideDeletion::keptText() {
  if (keptLeased_ && keptRead_) return keptLoader_.lastText();
  const auto text = keptLoader_.rereadKeptFile();
  keptRead_ = text.has_value();
  return text;
}

bool RenameAsideDeletion::keptUnwritten() const {
  return !keptLeased_ || toolkit::platform::writersStillOut(keptLoader_.keptDescriptor());
}

bool RenameAsideDeletion::keptStillNamed(const toolkit::Folder& folder,
                                         const ListedFile& kept) const {
  FileSignature now;
  return currentSignature(folder, kept.name, now) && sameIdentity(now, keptSignature_);
}

DeletionResult RenameAsideDeletion::giveBack(const toolkit::Folder& folder,
                                             const std::string& privateName,
                                             const std::string& name, bool keptSurprised) {
  copyLoader_.closeKeptFile();
  if (const auto nameNow = putBack(calls_, folder, privateName, name)) {
    journal_.putBack(folder, privateName, *nameNow);
  } else {
    ++shared_.hidden;
  }
  return DeletionResult::stays(true, keptSurprised);
}

DeletionResult RenameAsideDeletion::refusedBySystem(toolkit::SystemError error) {
  shared_.refused = true;
  return DeletionResult::failed(error);
}

// The journal hears of it first, so that a crash at any moment after leaves a
// record of where the file is. How it ended when it could not be set aside.
std::optional<DeletionResult> RenameAsideDeletion::setAsideJournalled(const toolkit::Folder& folder,
                                                                      const ListedFile& copy,
                                                                      const ListedFile& kept,
                                                                      std::string& privateName) {
  bool cut = false;
  try {
    for (int attempt = 0;; ++attempt) {
      privateName = privateNameFor(journal_.session(), copy.name, cut);
      journal_.settingAside(folder, privateName, copy.name, kept.name,
                            setAsideFile(copy.signature));
      const toolkit::SystemError error = setAside(calls_, folder, copy.name, privateName);
      if (!error) return std::nullopt;
      journal_.notSetAside(folder, privateName);
      if (error.is(Kind::kNotFound)) return DeletionResult::stays(true);  // gone meanwhile
      if (error.is(Kind::kNameTooLong) && !cut) {
        cut = true;
      } else if (!error.is(Kind::kExists) || attempt + 1 == kMostPrivateNames) {
        return refusedBySystem(error);
      }
    }
  } catch (...) {
    shared_.refused = true;
    return DeletionResult::failed({}, std::current_exception());
  }
}

DeletionResult RenameAsideDeletion::remove(const toolkit::Folder& folder, ListedFile& copy,
                                           const ListedFile& kept) {
  if (shared_.refused) return DeletionResult::notTried();
  const FileSignature& read = copy.signature;
  copyLoader_.closeKeptFile();
  if (read.nameIsLink()) return removeLink(folder, copy, kept);
  // The copy as it was read, kept open since, or opened now. What it holds
  // is looked at once it is set aside.
  toolkit::WholeFile opened = std::move(copy.opened);
  if (!opened.isOpen() && opened.open(folder, copy.name)) return DeletionResult::stays(true);
  // The file opened is the one read and compared: what is set aside must be
  // that very file, whatever the name has come to hold meanwhile.
  const toolkit::FileStatus openedAs = opened.status();
  copyLoader_.keepFile(std::move(opened));

  std::string privateName;
  if (auto ended = setAsideJournalled(folder, copy, kept, privateName)) return *ended;

  // What moved must be the very file read. A program that has it open for
  // writing could still write into it after the last look, so the copy stays
  // then, as it does when nobody can promise that none has (another user's
  // file, a file system without leases); once the lease is held, one that
  // opens it for writing waits until the copy is freed or back under its
  // name. Then both texts are read again, a write meanwhile showing in the
  // copy's status.
  const int descriptor = copyLoader_.keptDescriptor();
  toolkit::FileStatus moved;
  if (!toolkit::platform::statusOfName(folder, privateName, false, moved) ||
      !moved.sameFileAs(openedAs)) {
    return giveBack(folder, privateName, copy.name, false);
  }
  if (calls_.keepWritersOut(descriptor)) {
    DeletionResult inUse = giveBack(folder, privateName, copy.name, false);
    inUse.copyInUse = true;
    return inUse;
  }
  if (!keptStillNamed(folder, kept)) return giveBack(folder, privateName, copy.name, true);
  const auto keptNow = keptText();
  if (!keptNow) return giveBack(folder, privateName, copy.name, true);
  // The kept file's text lies in its loader's buffer, the copy's in its own.
  // Under the lease nobody writes it while it is read: what is read is
  // what it holds.
  const auto copyNow = copyLoader_.rereadKeptFile();
  if (!copyNow) return giveBack(folder, privateName, copy.name, true);
  if (*copyNow != *keptNow) {
    // Written unseen since it was read (within a clock's step, or its old
    // times put back): the text found counts from now on.
    copy.signature.file = moved;
    copy.fingerprint = textFingerprint(*copyNow);
    return giveBack(folder, privateName, copy.name, false);
  }
  // A program that has begun to open it for writing since waits for the
  // lease: it is to find its file. One that waits to write the kept file is
  // about to change the text the copy was found to hold: the copy stays.
  if (!toolkit::platform::writersStillOut(descriptor)) {
    return giveBack(folder, privateName, copy.name, false);
  }
  if (!keptUnwritten()) return giveBack(folder, privateName, copy.name, true);
  if (const toolkit::SystemError error = calls_.remove(folder, privateName);
      error && !error.is(Kind::kNotFound)) {
    giveBack(folder, privateName, copy.name, false);
    return refusedBySystem(error);
  }
  // The last close frees the blocks, which may wait for the disk.
  copyLoader_.closeKeptFile();
  deleted_.push_back({privateName, copy.name, kept.name});
  return {};
}

// A link goes alone, whatever its target holds after it left: the text it
// leads to is compared before it is set aside, and what moved is checked to
// be that very link.
DeletionResult RenameAsideDeletion::removeLink(const toolkit::Folder& folder, ListedFile& copy,
                                               const ListedFile& kept) {
  const FileSignature& read = copy.signature;
  FileSignature now;
  const auto keptNow = keptText();
  if (!keptNow) return DeletionResult::stays(false, true);
  LoadFailure failure;
  const std::string_view linked = copyLoader_.tryLoadText(folder, copy.name, now, failure);
  if (failure || !sameIdentity(now, read) || linked != *keptNow) return DeletionResult::stays(true);
  std::string privateName;
  if (auto ended = setAsideJournalled(folder, copy, kept, privateName)) return *ended;
  toolkit::FileStatus moved;
  if (!toolkit::platform::statusOfName(folder, privateName, false, moved) ||
      !toolkit::platform::isLinkStatus(moved) || !read.nameHolds(moved)) {
    return giveBack(folder, privateName, copy.name, false);
  }
  if (!keptStillNamed(folder, kept) || !keptUnwritten()) {
    return giveBack(folder, privateName, copy.name, true);
  }
  if (const toolkit::SystemError error = calls_.remove(folder, privateName);
      error && !error.is(Kind::kNotFound)) {
    giveBack(folder, privateName, copy.name, false);
    return refusedBySystem(error);
  }
  deleted_.push_back({privateName, copy.name, kept.name});
  return {};
}

}  // namespace vesmor

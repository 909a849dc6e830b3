/*
 * Deletes a copy only after its text, read through the handle held for deletion, equals that of
 * the kept file. keepFrom() must succeed for a kept file before remove() is called for its copies,
 * as it stores the identity that remove() compares with. The journal is told before the copy is
 * marked and again after its handle is closed. A system or journal failure sets a flag in the
 * shared state, and later removals are then not tried.
 */
#include "vesmor/core/held_handle_deletion.h"

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/writers.h"

namespace vesmor {
namespace {

using Kind = toolkit::SystemError::Kind;

}  // namespace

void HeldHandleDeletion::askWhetherInUse(const toolkit::Folder& folder, ListedFile& file) {
  int descriptor = -1;
  const toolkit::SystemError error =
      toolkit::platform::openForDeletion(folder, file.name, descriptor);
  // A file that is gone gets neither mark: there is nothing left to be in use or to refuse.
  if (!error) {
    toolkit::platform::closeDescriptor(descriptor);
  } else if (error.is(Kind::kInUse)) {
    file.inUse = true;
  } else if (!error.is(Kind::kNotFound)) {
    file.takeOutRefusal = error;
  }
}

DeletionResult HeldHandleDeletion::failed(toolkit::SystemError systemError,
                                          std::exception_ptr error) {
  shared_.refused = true;
  return DeletionResult::failed(systemError, std::move(error));
}

bool HeldHandleDeletion::keepFrom(const toolkit::Folder& folder, const ListedFile& kept) {
  return currentSignature(folder, kept.name, keptSignature_) &&
         sameIdentity(keptSignature_, kept.signature);
}

DeletionResult HeldHandleDeletion::remove(const toolkit::Folder& folder, ListedFile& copy,
                                          const ListedFile& kept) {
  if (shared_.refused) return DeletionResult::notTried();
  const FileSignature& read = copy.signature;
  int descriptor = -1;
  const toolkit::SystemError openError = calls_.openForDeletion(folder, copy.name, descriptor);
  // Gone meanwhile, or open elsewhere in a way that excludes us (for writing,
  // say): in use, so it stays.
  if (openError.is(Kind::kNotFound)) return DeletionResult::stays(true);
  if (openError.is(Kind::kInUse)) {
    DeletionResult inUse = DeletionResult::stays(true);
    inUse.copyInUse = true;
    return inUse;
  }
  if (openError) return failed(openError);
  toolkit::WholeFile held;
  if (held.adopt(descriptor)) return DeletionResult::stays(true);
  const toolkit::FileStatus& now = held.status();
  // A link is compared as a link, by what the name itself holds; for a plain file the whole status
  // must equal the one read.
  const bool sameAsRead = read.nameIsLink()
                              ? toolkit::platform::isLinkStatus(now) && read.nameHolds(now)
                              : now == read.file;
  if (!sameAsRead) return DeletionResult::stays(true);

  const auto releaseBoth = [&] {
    copyLoader_.closeKeptFile();
    keptLoader_.closeKeptFile();
  };
  LoadFailure failure;
  FileSignature keptNow;
  const std::string_view keptText =
      keptLoader_.tryLoadText(folder, kept.name, keptNow, failure, TextLoader::Keep::kHold);
  // The kept name may have come to lead to another file since keepFrom(), so the identity is
  // checked on the file just loaded.
  if (failure || !sameIdentity(keptNow, keptSignature_)) {
    keptLoader_.closeKeptFile();
    return DeletionResult::stays(false, true);
  }
  // The loader takes over the handle already checked, so the reread and the mark below concern
  // that same file, whatever its name leads to by then.
  copyLoader_.keepFile(std::move(held));
  if (!read.nameIsLink()) {
    // A link goes alone, whatever its target holds.
    const auto copyText = copyLoader_.rereadKeptFile();
    if (!copyText || *copyText != keptText) {
      releaseBoth();
      return DeletionResult::stays(true, true);
    }
  }
  try {
    // Written before the mark: if the journal throws, the copy is not yet marked and closing its
    // handle leaves it in place.
    journal_.deleting(folder, copy.name, kept.name, setAsideFile(read));
  } catch (...) {
    releaseBoth();
    return failed({}, std::current_exception());
  }
  if (const toolkit::SystemError error = calls_.deleteWhenClosed(copyLoader_.keptDescriptor())) {
    releaseBoth();
    return failed(error);
  }
  // Closing the handle is what makes the marked copy go, so the journal hears of the deletion only
  // afterwards.
  releaseBoth();
  journal_.deletedAtOnce(folder, copy.name, kept.name);
  return {};
}

}  // namespace vesmor

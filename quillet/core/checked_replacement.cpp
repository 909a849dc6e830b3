#include "quillet/core/checked_replacement.h"

#include <filesystem>
#include <system_error>

#include "quillet/core/temporary_copies.h"
#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/replacing.h"

namespace quillet {
namespace {

namespace platform = toolkit::platform;
using toolkit::SystemError;
using Kind = SystemError::Kind;

// The file a name has, held while it is looked at (platform::holdName).
class FoundFile {
 public:
  FoundFile() = default;
  ~FoundFile() { release(); }
  FoundFile(const FoundFile&) = delete;
  FoundFile& operator=(const FoundFile&) = delete;

  // No error, or the error (kNotFound when nothing has the name).
  SystemError find(const toolkit::Folder& folder, const std::string& name) {
    release();
    if (const SystemError error = platform::holdName(folder, name, descriptor_)) return error;
    return platform::statusOfDescriptor(descriptor_, status_) ? SystemError()
                                                              : SystemError::of(Kind::kIo);
  }
  void release() {
    if (descriptor_ >= 0) platform::closeDescriptor(descriptor_);
    descriptor_ = -1;
  }
  int descriptor() const { return descriptor_; }
  const toolkit::FileStatus& status() const { return status_; }

 private:
  int descriptor_ = -1;
  toolkit::FileStatus status_;
};

// Why the file found under the name may not be replaced: it is no plain file
// that may be written (a symbolic link is never followed, a read-only file is
// refused even where the system would let its user write it), or it is the
// searched file. None when it may.
SystemError refusal(const toolkit::Folder& folder, const std::string& name, const FoundFile& found,
                    const std::string& searched) {
  const toolkit::FileStatus& status = found.status();
  if (platform::isLinkStatus(status)) return SystemError::of(Kind::kLink);
  if (!platform::isRegularFile(found.descriptor(), status)) return SystemError::of(Kind::kInvalid);
  if (platform::isReadOnly(folder, name, status)) return SystemError::of(Kind::kAccessDenied);
  toolkit::FileStatus searchedStatus;
  if (!searched.empty() &&
      platform::statusOfName(toolkit::Folder(), searched, true, searchedStatus) &&
      searchedStatus.sameFileAs(status)) {
    return SystemError::of(Kind::kNotPermitted);
  }
  return {};
}

// The searched file's name as the current directory gives it now: it is
// looked up in no folder.
std::string absoluteName(const std::string& name) {
  if (name.empty()) return name;
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(platform::pathOfBytes(name), error);
  return error ? name : platform::bytesOf(absolute);
}

// The new copy, written whole under its temporary name, on its way to the
// copy's name.
class Placement {
 public:
  Placement(SaveCalls& calls, const toolkit::Folder& folder, const std::string& temporary,
            const std::string& name, const std::string& searched)
      : calls_(calls), folder_(folder), temporary_(temporary), name_(name), searched_(searched) {}

  // Gives the new copy the name where nothing had it: a file that took the
  // name meanwhile was never checked, so it is never replaced.
  SystemError placeNew() const {
    const SystemError error = calls_.renameNoReplace(folder_, temporary_, name_);
    if (error) (void)calls_.remove(folder_, temporary_);
    return error;
  }

  // Swaps the new copy in for the old one, found as `checked` before writing,
  // in one step, then looks at what it displaced: only the checked file,
  // still a plain file that may be written and not the searched one, may go.
  // Anything else (the old copy made read-only, replaced by a link or by
  // another file while the new one was written) is swapped back and the save
  // fails.
  SystemError replaceOld(const toolkit::FileStatus& checked) const {
    // One more look right before the swap keeps short the moment in which a
    // change could not be swapped back in one step (on Windows); the look
    // after the swap decides.
    if (const SystemError changed = stillChecked(name_, checked)) {
      if (changed.is(Kind::kNotFound)) return placeNew();  // the old copy went meanwhile
      (void)calls_.remove(folder_, temporary_);
      return changed;
    }
    std::string displaced;
    const SystemError error = calls_.swapIn(folder_, temporary_, name_, displaced);
    if (error.is(Kind::kNotFound)) return placeNew();
    if (error.is(Kind::kInvalid) || error.is(Kind::kNotImplemented)) {
      return replaceByMovingAside(checked);
    }
    if (error) {
      (void)calls_.remove(folder_, temporary_);
      return error;
    }
    const SystemError refused = stillChecked(displaced, checked);
    if (!refused) {
      (void)calls_.remove(folder_, displaced);
      return {};
    }
    // When even the swap back fails, the displaced file keeps the name it has
    // rather than be removed unchecked.
    std::string replaced;
    if (!calls_.swapBack(folder_, name_, displaced, replaced)) {
      (void)calls_.remove(folder_, replaced);
    }
    return refused;
  }

 private:
  // Whether the name has the checked file, which may still be replaced: no
  // error, or why not (kInUse: another file has it). Its number alone does not tell:
  // a FUSE volume frees the number of a file removed behind it whatever we
  // hold, and the next file may get it; a file that took the name has its own
  // write time and size (a rename changes neither).
  SystemError stillChecked(const std::string& name, const toolkit::FileStatus& checked) const {
    FoundFile now;
    if (const SystemError error = now.find(folder_, name)) return error;
    if (const SystemError refused = refusal(folder_, name, now, searched_)) return refused;
    const toolkit::FileStatus& found = now.status();
    return found.sameFileAs(checked) && found.modifiedNs == checked.modifiedNs &&
                   found.size == checked.size
               ? SystemError()
               : SystemError::of(Kind::kInUse);
  }

  // Where the file system cannot swap two names in one step, the old copy
  // moves to a private name of its own first and the new copy takes the
  // freed name, neither step replacing anything; what moved is looked at
  // before the new copy goes in. The cost: for a moment the name has no
  // file. A file saved under it then keeps it, and the save fails.
  SystemError replaceByMovingAside(const toolkit::FileStatus& checked) const {
    std::string aside;
    SystemError moved = SystemError::of(Kind::kExists);
    for (int attempt = 0; moved.is(Kind::kExists) && attempt < 100; ++attempt) {
      aside = setAsideCopyName(attempt);
      moved = calls_.renameNoReplace(folder_, name_, aside);
    }
    if (moved.is(Kind::kNotFound)) return placeNew();
    if (moved) {
      (void)calls_.remove(folder_, temporary_);
      return moved;
    }
    SystemError error = stillChecked(aside, checked);
    if (!error) error = calls_.renameNoReplace(folder_, temporary_, name_);
    if (error) {
      putBack(aside);
      (void)calls_.remove(folder_, temporary_);
      return error;
    }
    (void)calls_.remove(folder_, aside);
    return {};
  }

  // The old copy gets its name back. Where another file took it meanwhile,
  // the old copy stays beside it under its private name without the leading
  // "." (or, failing that, keeps the private name).
  void putBack(const std::string& aside) const {
    if (!calls_.renameNoReplace(folder_, aside, name_)) return;
    (void)calls_.renameNoReplace(folder_, aside, aside.substr(1));
  }

  SaveCalls& calls_;
  const toolkit::Folder& folder_;
  const std::string& temporary_;
  const std::string& name_;
  const std::string& searched_;
};

}  // namespace

SystemError replaceChecked(SaveCalls& calls, const toolkit::Folder& folder, const std::string& name,
                           const std::string& bytes, const std::string& neverWrite) {
  const std::string searched = absoluteName(neverWrite);
  // An existing old copy is held until the save is done, so that its number
  // cannot go to another file meanwhile: a file found with it later is this
  // very file.
  FoundFile old;
  SystemError error = old.find(folder, name);
  const bool exists = !error.is(Kind::kNotFound);
  if (exists && !error) error = refusal(folder, name, old, searched);
  if (exists && error) return error;

  std::string temporary;
  int descriptor = -1;
  error = platform::createHeldFile(folder, temporaryCopyName, temporary, descriptor);
  if (error) return error;
  error = platform::writeAll(descriptor, bytes);
  // The new copy keeps the permissions its user gave the one it replaces.
  if (!error && exists) platform::keepPermissions(descriptor, old.status());
  if (!error) error = platform::syncToDisk(descriptor);
  if (!error) error = platform::letGoForRenaming(descriptor);
  if (error) {
    // Closed first: Windows removes no file held open so.
    if (descriptor >= 0) platform::closeDescriptor(descriptor);
    (void)calls.remove(folder, temporary);
    return error;
  }
  const Placement placement(calls, folder, temporary, name, searched);
  error = exists ? placement.replaceOld(old.status()) : placement.placeNew();
  // The hold is let go only once the temporary name no longer has the new
  // copy.
  if (descriptor >= 0) platform::closeDescriptor(descriptor);
  return error;
}

}  // namespace quillet

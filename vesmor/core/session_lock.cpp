#include "vesmor/core/session_lock.h"
#include "toolkit/core/system/appending.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/paths.h"

#include <chrono>
#include <mutex>
#include <system_error>

namespace fs = std::filesystem;

namespace vesmor {
namespace {

std::int64_t steadyNowNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

// Some file systems cannot sync a folder, and say so; what they keep is
// their own affair.
bool syncedOrCannot(toolkit::SystemError error) {
  using Kind = toolkit::SystemError::Kind;
  return !error || error.is(Kind::kInvalid) || error.is(Kind::kNotSupported);
}

}  // namespace

SessionLock::~SessionLock() { release(false); }

void SessionLock::release(bool remove) {
  const std::unique_lock lock(mutex_);
  releaseHeld(remove);
}

bool SessionLock::stillNamed() const {
  toolkit::FileStatus named;
  return toolkit::platform::statusOfName(toolkit::Folder(), toolkit::platform::bytesOf(file_),
                                         false, named) &&
         named.sameFileAs(held_);
}

toolkit::SystemError SessionLock::hold() {
  {
    const std::shared_lock lock(mutex_);
    const std::int64_t now = steadyNowNs();
    if (descriptor_ >= 0 && onDisk_ && now - lookedAtNs_ < kLookEveryNs) return {};
    if (descriptor_ >= 0 && onDisk_ && stillNamed()) {
      lookedAtNs_ = now;
      return {};
    }
  }
  const std::unique_lock lock(mutex_);
  if (descriptor_ < 0 || !stillNamed()) {
    std::error_code error;
    fs::create_directories(file_.parent_path(), error);
    int descriptor = -1;
    const toolkit::SystemError held = toolkit::platform::holdLock(file_, descriptor);
    // The name leads to the file this process holds still (a look that
    // failed for a moment): the lock is there.
    if (held && !(held.is(toolkit::SystemError::Kind::kInUse) && descriptor_ >= 0)) return held;
    if (!held) {
      // The new file is held before the old one goes, so that the session is
      // never without its lock while its files may wait hidden.
      if (descriptor_ >= 0) toolkit::platform::closeDescriptor(descriptor_);
      descriptor_ = descriptor;
      if (!toolkit::platform::statusOfDescriptor(descriptor_, held_)) held_ = {};
      onDisk_ = false;
    }
  }
  if (onDisk_) return {};
  // The name must reach the disk before any file leaves its folder under the
  // session's name: after a power cut, that name is what says whose it is.
  // The folders it stands in may be new too.
  const fs::path sessions = file_.parent_path();
  for (const fs::path& folder :
       {sessions, sessions.parent_path(), sessions.parent_path().parent_path()}) {
    if (const toolkit::SystemError synced = toolkit::platform::syncFolder(folder);
        !syncedOrCannot(synced)) {
      return synced;
    }
  }
  onDisk_ = true;
  return {};
}

void SessionLock::releaseHeld(bool remove) {
  if (descriptor_ < 0) return;
  if (remove && stillNamed()) {
    std::error_code ignored;
    fs::remove(file_, ignored);
  }
  toolkit::platform::closeDescriptor(descriptor_);
  descriptor_ = -1;
}

}  // namespace vesmor

#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <shared_mutex>

#include "toolkit/core/folder.h"

namespace vesmor {

// What marks a session of Vesmor's as this user's: a lock file named after
// the session in the journal's sessions/ folder, held (see
// toolkit::platform::holdLock) for as long as the session's process runs.
// Files set aside under the session's name (see set_aside.h) are this
// user's to put back once nobody holds the lock, and the file's name alone
// says so: it is on the disk before the first file is set aside, and stays
// there while any file of the session may still be hidden. Thread-safe.
class SessionLock {
 public:
  explicit SessionLock(std::filesystem::path file) : file_(std::move(file)) {}
  // Lets the lock go; the file stays (see release()).
  ~SessionLock();
  SessionLock(const SessionLock&) = delete;
  SessionLock& operator=(const SessionLock&) = delete;

  const std::filesystem::path& file() const { return file_; }

  // How long a look that the file is still there serves: a look before
  // every file set aside would cost as much as setting it aside.
  static constexpr std::chrono::milliseconds kLookServes{20};

  // Makes sure the lock file is there, held, and on the disk, making it
  // again when it has gone (its folder removed, say) since: no error, or the
  // error of the first step that failed.
  toolkit::SystemError hold();

  // Lets the lock go, removing the file first when `remove` says so (once no
  // file of the session can be hidden any more).
  void release(bool remove);

 private:
  bool stillNamed() const;
  void releaseHeld(bool remove);

  const std::filesystem::path file_;
  std::shared_mutex mutex_;  // shared while it is only looked at
  int descriptor_ = -1;
  toolkit::FileStatus held_;
  bool onDisk_ = false;
  static constexpr std::int64_t kLookEveryNs =
      std::chrono::duration_cast<std::chrono::nanoseconds>(kLookServes).count();
  std::atomic<std::int64_t> lookedAtNs_{0};
};

}  // namespace vesmor

#include <fcntl.h>
#include <signal.h>

#include "toolkit/core/system/writers.h"

namespace toolkit::platform {

// The lease is broken by a writer's open, which then waits; the holder would
// be sent SIGIO, which ends a process that does not expect it, so the lease
// names no owner to send it to.
SystemError keepWritersOut(int descriptor) {
  // Taking the lease names this process its owner: a break must not end it.
  // Where SIGIO was ours to ignore, it is; else F_SETOWN clears the owner
  // again at once.
  static const bool ignored = [] {
    struct sigaction now {};
    if (::sigaction(SIGIO, nullptr, &now) != 0) return false;
    if (now.sa_handler == SIG_IGN) return true;
    return now.sa_handler == SIG_DFL && ::signal(SIGIO, SIG_IGN) != SIG_ERR;
  }();
  if (::fcntl(descriptor, F_SETLEASE, F_RDLCK) != 0) return SystemError::last();
  if (!ignored) ::fcntl(descriptor, F_SETOWN, 0);
  return {};
}

// A lease being broken reads as the kind it is to become.
bool writersStillOut(int descriptor) { return ::fcntl(descriptor, F_GETLEASE) == F_RDLCK; }

void letWritersIn(int descriptor) { ::fcntl(descriptor, F_SETLEASE, F_UNLCK); }

// Deletions here go by rename (see set_aside.h): nothing is held to be
// deleted.
SystemError openForDeletion(const Folder& /*folder*/, const std::string& /*name*/,
                            int& descriptor) {
  descriptor = -1;
  return SystemError::of(SystemError::Kind::kNotImplemented);
}

SystemError deleteWhenClosed(int /*descriptor*/) {
  return SystemError::of(SystemError::Kind::kNotImplemented);
}

}  // namespace toolkit::platform

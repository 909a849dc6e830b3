#include "toolkit/core/rename_by_link.h"

#include <atomic>
#include <random>

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/processes.h"
#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/replacing.h"

namespace toolkit {

SystemError LinkRenameCalls::hold(const Folder& folder, const std::string& name, int& descriptor) {
  return platform::holdName(folder, name, descriptor);
}

SystemError LinkRenameCalls::link(int descriptor, const Folder& folder, const std::string& name) {
  return platform::linkHeldFile(descriptor, folder, name);
}

SystemError LinkRenameCalls::renameOverPrivateName(const Folder& folder, const std::string& from,
                                                   const std::string& to) {
  return platform::renameOverPrivateName(folder, from, to);
}

SystemError LinkRenameCalls::remove(const Folder& folder, const std::string& name) {
  return platform::removeFile(folder, name);
}

LinkRenameCalls& systemLinkRenameCalls() {
  static LinkRenameCalls calls;
  return calls;
}

namespace {

// A name that nobody else uses: hidden, with this process's number, a count
// and a random part drawn once (other processes of that number elsewhere).
std::string privateName() {
  static const unsigned long drawn = std::random_device{}();
  static std::atomic<unsigned long> count{0};
  return ".renaming-" + std::to_string(drawn) + "-" + std::to_string(platform::processId()) + "-" +
         std::to_string(++count);
}

// A descriptor closed when it goes.
struct Held {
  Held() = default;
  ~Held() {
    if (descriptor >= 0) platform::closeDescriptor(descriptor);
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  int descriptor = -1;
};

// Takes the name from the file of that status. Removed by name, it could
// take a file saved under it meanwhile; so whatever it names is moved to a
// private name first, looked at there, and removed only when it is that
// file. Another file gets its name back, never replacing a third (which
// would have replaced it anyway; it then keeps the private name). No error
// also when the name is gone or names another file now; the error of the
// move when it fails, nothing changed then.
SystemError dropName(LinkRenameCalls& calls, const Folder& folder, const std::string& name,
                     const FileStatus& file) {
  const std::string moved = privateName();
  const SystemError error = calls.renameOverPrivateName(folder, name, moved);
  if (error.is(SystemError::Kind::kNotFound)) return {};
  if (error) return error;
  FileStatus found;
  if (platform::statusOfName(folder, moved, false, found) && found.sameFileAs(file)) {
    // Should this fail, the file keeps a spare hidden name as well.
    (void)calls.remove(folder, moved);
    return {};
  }
  Held other;
  if (!calls.hold(folder, moved, other.descriptor) && !calls.link(other.descriptor, folder, name)) {
    (void)calls.remove(folder, moved);
  }
  return {};
}

}  // namespace

// The file is held from the start and linked through its descriptor, so the
// new name goes to that very file whatever `from` names by then.
SystemError renameByLink(LinkRenameCalls& calls, const Folder& folder, const std::string& from,
                         const std::string& to) {
  Held file;
  if (const SystemError error = calls.hold(folder, from, file.descriptor)) return error;
  FileStatus status;
  if (!platform::statusOfDescriptor(file.descriptor, status)) {
    return SystemError::of(SystemError::Kind::kIo);
  }
  if (const SystemError error = calls.link(file.descriptor, folder, to)) return error;
  const SystemError dropped = dropName(calls, folder, from, status);
  if (dropped) (void)dropName(calls, folder, to, status);
  return dropped;
}

}  // namespace toolkit

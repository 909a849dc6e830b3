#include "toolkit/core/rename_by_link.h"

#include <atomic>
#include <cerrno>
#include <random>

#include "toolkit/core/system/files.h"
#include "toolkit/core/system/processes.h"
#include "toolkit/core/system/renaming.h"
#include "toolkit/core/system/replacing.h"

namespace toolkit {

int LinkRenameCalls::hold(const Folder& folder, const std::string& name, int& descriptor) {
  return platform::holdName(folder, name, descriptor);
}

int LinkRenameCalls::link(int descriptor, const Folder& folder, const std::string& name) {
  return platform::linkHeldFile(descriptor, folder, name);
}

int LinkRenameCalls::renameOverPrivateName(const Folder& folder, const std::string& from,
                                           const std::string& to) {
  return platform::renameOverPrivateName(folder, from, to);
}

int LinkRenameCalls::remove(const Folder& folder, const std::string& name) {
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
// would have replaced it anyway; it then keeps the private name). 0 also
// when the name is gone or names another file now; the error of the move
// when it fails, nothing changed then.
int dropName(LinkRenameCalls& calls, const Folder& folder, const std::string& name,
             const FileStatus& file) {
  const std::string moved = privateName();
  const int error = calls.renameOverPrivateName(folder, name, moved);
  if (error == ENOENT) return 0;
  if (error != 0) return error;
  FileStatus found;
  if (platform::statusOfName(folder, moved, false, found) && found.sameFileAs(file)) {
    // Should this fail, the file keeps a spare hidden name as well.
    calls.remove(folder, moved);
    return 0;
  }
  Held other;
  if (calls.hold(folder, moved, other.descriptor) == 0 &&
      calls.link(other.descriptor, folder, name) == 0) {
    calls.remove(folder, moved);
  }
  return 0;
}

}  // namespace

// The file is held from the start and linked through its descriptor, so the
// new name goes to that very file whatever `from` names by then.
int renameByLink(LinkRenameCalls& calls, const Folder& folder, const std::string& from,
                 const std::string& to) {
  Held file;
  if (const int error = calls.hold(folder, from, file.descriptor); error != 0) return error;
  FileStatus status;
  if (!platform::statusOfDescriptor(file.descriptor, status)) return EIO;
  if (const int error = calls.link(file.descriptor, folder, to); error != 0) return error;
  const int dropped = dropName(calls, folder, from, status);
  if (dropped != 0) dropName(calls, folder, to, status);
  return dropped;
}

}  // namespace toolkit

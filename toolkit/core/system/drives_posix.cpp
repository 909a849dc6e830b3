/*
 * Answers the volume questions on POSIX systems, where the drive-letter queries are plain empty
 * results. A caller takes the mount table's text first and can then pass a mount's source to the
 * label lookup; the two share no state.
 */
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "toolkit/core/device_label_name.h"
#include "toolkit/core/system/drives.h"

namespace toolkit::platform {

std::vector<Drive> drives() { return {}; }

std::string driveLabel(char) { return {}; }

std::string driveNetworkPath(char) { return {}; }

std::string mountTableText() {
  // A file of the kernel's: reading it asks no mounted file system.
  const int descriptor = ::open("/proc/self/mountinfo", O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) return {};
  std::string text;
  char buffer[8192];
  // One read returns at most 8192 bytes, so the pieces are appended until read gives 0. A read
  // interrupted by a signal is simply repeated.
  for (;;) {
    const ssize_t count = ::read(descriptor, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    text.append(buffer, std::size_t(count));
  }
  ::close(descriptor);
  return text;
}

std::string deviceLabel(const std::string& source) {
  // Any other source names a path on some mounted file system, or none.
  if (!source.starts_with("/dev/")) return {};
  char device[PATH_MAX];
  // The source may itself be a link, as /dev/mapper names often are, so both it and each label
  // link are resolved to final paths before strcmp compares them.
  if (!::realpath(source.c_str(), device)) return {};
  static constexpr char kLinks[] = "/dev/disk/by-label";
  DIR* links = ::opendir(kLinks);
  if (!links) return {};
  std::string label;
  while (const dirent* entry = ::readdir(links)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    char target[PATH_MAX];
    const std::string link = std::string(kLinks) + '/' + name;
    if (::realpath(link.c_str(), target) && std::strcmp(target, device) == 0) {
      // The label is in the link's name, not its target; the first link that leads to the device
      // decides.
      label = labelOfLinkName(name);
      break;
    }
  }
  ::closedir(links);
  return label;
}

}  // namespace toolkit::platform

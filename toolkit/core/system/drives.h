#pragma once

#include <string>
#include <vector>

// The volumes there are: drive letters on Windows, mounts elsewhere.
// driveLabel() and driveNetworkPath() ask the drive itself, and deviceLabel()
// follows links that may lead onto a mount: a volume whose server is gone, or
// whose file system's daemon is stopped, holds up whoever asks it, so
// mountedVolumes() asks these on threads of their own.
namespace toolkit::platform {

// A drive letter of Windows with what its selector entry shows; POSIX
// systems have none (their volumes are mounts).
struct Drive {
  enum class Kind { kRemovable, kFixed, kNetwork, kCdRom, kRam, kUnknown };
  char letter = 'C';
  Kind kind = Kind::kUnknown;
  std::string label;        // the volume's label, when it has one
  std::string networkPath;  // for a network drive, the share it is connected to
};
// The drives there are, in letter order, each with its kind; no label and
// no share yet. Answers at once.
std::vector<Drive> drives();
// The label of the drive's volume, and a network drive's share: empty when
// it has none. Each asks the drive and waits as long as the drive does (a
// CD drive spinning up, a share whose server is gone).
std::string driveLabel(char letter);
std::string driveNetworkPath(char letter);

// The text of Linux's table of mounts (/proc/self/mountinfo), which asks no
// mounted file system; empty when it cannot be read, and on Windows.
std::string mountTableText();
// The label the system keeps for the device a volume was mounted from (the
// links of /dev/disk/by-label): empty when it has none or the source is no
// device file.
std::string deviceLabel(const std::string& source);

}  // namespace toolkit::platform

#pragma once

#include <QString>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "toolkit/core/system/drives.h"

namespace toolkit {

// A drive of the folder browser: on Linux a mounted volume, named by the
// folder it is mounted on; on Windows a drive letter.
struct Volume {
  Volume() = default;
  Volume(std::filesystem::path rootFolder, std::string volumeLabel = {})
      : root(std::move(rootFolder)), label(std::move(volumeLabel)) {}

  std::filesystem::path root;
  std::string label;  // the volume's name as the system gives it, may be empty
  // For a drive letter: what kind of drive, and a network drive's share.
  std::optional<platform::Drive::Kind> driveKind;
  std::string networkPath;
};

// The drive selector's entry for the volume. A drive letter reads "c:" and
// then, by its kind: nothing for a removable drive, the network path for a
// network drive, the label in brackets for the others (empty brackets when it
// has none), all in lower case. A mounted volume reads as its folder, with
// its label in brackets when it has one.
QString driveEntryText(const Volume& volume);

// The drive letters as volumes, in letter order.
std::vector<Volume> driveVolumes(const std::vector<platform::Drive>& drives);

// A mounted file system as the system describes it.
struct Mount {
  std::filesystem::path root;  // the folder it is mounted on
  std::string fileSystemType;  // "ext4", "tmpfs", ...
  std::string label;
  bool ready = true;         // answered when asked about
  bool rootIsFolder = true;  // containers bind-mount single files too
};

// The volumes a user can browse: the root volume first, then the others in the
// order of their mount paths. Kernel and system mounts are left out, and so
// is a mount that does not answer within a second (a share whose server is
// gone, a stopped file system daemon); while it still has not answered, a
// later call leaves it out at once. On Windows the drive letters, where a
// drive that does not answer in time shows without its label or share.
// Never waits longer than that second, whatever the volumes do.
std::vector<Volume> mountedVolumes();

// The part of mountedVolumes() that needs no system: the root volume (as "/")
// first, then the browsable mounts other than the root in the order of their
// roots, a later mount on a folder hiding an earlier one.
std::vector<Volume> browsableVolumes(const Mount& rootMount, const std::vector<Mount>& mounts);

// Whether the path lies at or below the folder, compared by whole components.
bool isWithinFolder(const std::filesystem::path& path, const std::filesystem::path& folder);

// The root of the volume that holds the path: the longest root the path lies
// within. An absolute path always finds one while "/" is among the volumes;
// otherwise the path's own root.
std::filesystem::path volumeRootOf(const std::filesystem::path& path,
                                   const std::vector<Volume>& volumes);

// An absolute, lexically normal form of a folder path without a trailing
// separator (except for a root), so that equal folders compare equal.
std::filesystem::path normalFolderPath(const std::filesystem::path& folder);

}  // namespace toolkit

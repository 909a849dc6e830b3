#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace toolkit {

// A drive of the folder browser: on Linux a mounted volume, named by the
// folder it is mounted on.
struct Volume {
  std::filesystem::path root;
  std::string label;  // the volume's name as the system gives it, may be empty
};

// The volumes a user can browse: the root volume first, then the others in the
// order of their mount paths. Kernel and system mounts are left out.
std::vector<Volume> mountedVolumes();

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

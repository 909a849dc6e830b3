#include "toolkit/core/volumes.h"

#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <string_view>

#include "toolkit/core/platform.h"

namespace fs = std::filesystem;

namespace toolkit {
namespace {

// File systems that hold no user files, whatever device Qt believes they have.
bool isSystemFileSystem(std::string_view type) {
  static constexpr std::array<std::string_view, 22> kTypes = {
      "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
      "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
      "mqueue",     "nsfs",        "overlay",  "proc",     "pstore",  "rpc_pipefs",
      "securityfs", "squashfs",    "sysfs",    "tracefs"};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

bool isBrowsable(const Mount& mount) {
  if (!mount.ready) return false;
  const fs::path& root = mount.root;
  for (const char* system : {"/proc", "/sys", "/dev", "/snap"}) {
    if (isWithinFolder(root, system)) return false;
  }
  if (isWithinFolder(root, "/run") && !isWithinFolder(root, "/run/media")) return false;
  const std::string_view type = mount.fileSystemType;
  if (isSystemFileSystem(type)) return false;
  // Memory file systems are system scratch space unless a user mounted one
  // where removable media go.
  if (type == "tmpfs" || type == "ramfs") {
    return isWithinFolder(root, "/media") || isWithinFolder(root, "/mnt") ||
           isWithinFolder(root, "/run/media");
  }
  return mount.rootIsFolder;
}

Mount mountOf(const QStorageInfo& volume) {
  Mount mount;
  mount.root = platform::pathOf(volume.rootPath());
  const QByteArray type = volume.fileSystemType();
  mount.fileSystemType.assign(type.constData(), std::size_t(type.size()));
  mount.label = volume.name().toStdString();
  mount.ready = volume.isValid() && volume.isReady();
  if (mount.ready) {
    std::error_code error;
    mount.rootIsFolder = fs::is_directory(mount.root, error);
  }
  return mount;
}

Volume volumeOf(const Mount& mount) { return {normalFolderPath(mount.root), mount.label}; }

}  // namespace

std::vector<Volume> mountedVolumes() {
  if constexpr (platform::kWindows) {
    // Every drive letter, in order.
    std::vector<Volume> volumes;
    for (const auto& volume : QStorageInfo::mountedVolumes()) {
      if (volume.isValid()) volumes.push_back(volumeOf(mountOf(volume)));
    }
    std::sort(volumes.begin(), volumes.end(),
              [](const Volume& a, const Volume& b) { return a.root < b.root; });
    return volumes;
  }
  std::vector<Mount> mounts;
  for (const auto& volume : QStorageInfo::mountedVolumes()) mounts.push_back(mountOf(volume));
  return browsableVolumes(mountOf(QStorageInfo::root()), mounts);
}

std::vector<Volume> browsableVolumes(const Mount& rootMount, const std::vector<Mount>& mounts) {
  // The root volume is always a drive, even where Qt counts it as a pseudo
  // file system (an overlay in a container).
  std::vector<Volume> volumes{volumeOf(rootMount)};
  volumes.front().root = "/";
  std::vector<Volume> others;
  for (const auto& mount : mounts) {
    if (!isBrowsable(mount)) continue;
    Volume found = volumeOf(mount);
    if (found.root == "/") continue;
    // A later mount on the same folder hides the earlier one.
    std::erase_if(others, [&](const Volume& known) { return known.root == found.root; });
    others.push_back(std::move(found));
  }
  std::sort(others.begin(), others.end(),
            [](const Volume& a, const Volume& b) { return a.root.native() < b.root.native(); });
  volumes.insert(volumes.end(), others.begin(), others.end());
  return volumes;
}

bool isWithinFolder(const fs::path& path, const fs::path& folder) {
  const fs::path normalPath = path.lexically_normal();
  const fs::path normalFolder = folder.lexically_normal();
  auto pathPart = normalPath.begin();
  for (auto folderPart = normalFolder.begin(); folderPart != normalFolder.end(); ++folderPart) {
    if (folderPart->empty()) continue;  // the empty last part of "a/b/"
    if (pathPart == normalPath.end() || *pathPart != *folderPart) return false;
    ++pathPart;
  }
  return true;
}

fs::path volumeRootOf(const fs::path& path, const std::vector<Volume>& volumes) {
  const fs::path* best = nullptr;
  std::size_t bestLength = 0;
  for (const auto& volume : volumes) {
    const std::size_t length = std::distance(volume.root.begin(), volume.root.end());
    if (isWithinFolder(path, volume.root) && (!best || length > bestLength)) {
      best = &volume.root;
      bestLength = length;
    }
  }
  return best ? *best : path.root_path();
}

fs::path normalFolderPath(const fs::path& folder) {
  std::error_code error;
  fs::path normal = fs::absolute(folder, error).lexically_normal();
  if (error) normal = folder.lexically_normal();
  if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
  return normal;
}

}  // namespace toolkit

/*
 * Lists the mounted volumes and tells which of them holds a path. On Windows the valid volumes are
 * sorted by root; elsewhere the root volume comes first, followed by the mounts that pass
 * isBrowsable(). volumeOf() puts roots through normalFolderPath(), so that the comparison which
 * drops hidden mounts sees one spelling per folder. isWithinFolder() serves both the filter and
 * the search in volumeRootOf().
 */
#include "toolkit/widgets/volumes.h"

#include <QFile>
#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <string_view>

namespace fs = std::filesystem;

namespace toolkit {
namespace {

// Windows paths are wide, so the text is passed on as wide characters; elsewhere a path is bytes,
// in the encoding Qt uses for file names.
fs::path pathOf(const QString& text) {
#ifdef _WIN32
  return fs::path(text.toStdWString());
#else
  return fs::path(QFile::encodeName(text).toStdString());
#endif
}

// File systems that hold no user files, whatever device Qt believes they have.
bool isSystemFileSystem(std::string_view type) {
  static constexpr std::array<std::string_view, 22> kTypes = {
      "autofs",     "binfmt_misc", "bpf",      "cgroup",   "cgroup2", "configfs",
      "debugfs",    "devpts",      "devtmpfs", "efivarfs", "fusectl", "hugetlbfs",
      "mqueue",     "nsfs",        "overlay",  "proc",     "pstore",  "rpc_pipefs",
      "securityfs", "squashfs",    "sysfs",    "tracefs"};
  return std::find(kTypes.begin(), kTypes.end(), type) != kTypes.end();
}

bool isBrowsable(const QStorageInfo& volume) {
  if (!volume.isValid() || !volume.isReady()) return false;
  const fs::path root = pathOf(volume.rootPath());
  for (const char* system : {"/proc", "/sys", "/dev", "/snap"}) {
    if (isWithinFolder(root, system)) return false;
  }
  // Of what is mounted under /run, only /run/media can hold a user's removable media.
  if (isWithinFolder(root, "/run") && !isWithinFolder(root, "/run/media")) return false;
  const QByteArray typeName = volume.fileSystemType();
  const std::string_view type(typeName.constData(), std::size_t(typeName.size()));
  if (isSystemFileSystem(type)) return false;
  // Memory file systems are system scratch space unless a user mounted one
  // where removable media go.
  if (type == "tmpfs" || type == "ramfs") {
    return isWithinFolder(root, "/media") || isWithinFolder(root, "/mnt") ||
           isWithinFolder(root, "/run/media");
  }
  // With an error_code, a folder that cannot be examined counts as not browsable instead of
  // throwing.
  std::error_code error;
  return fs::is_directory(root, error);  // containers bind-mount single files too
}

Volume volumeOf(const QStorageInfo& volume) {
  return {normalFolderPath(pathOf(volume.rootPath())), volume.name().toStdString()};
}

}  // namespace

std::vector<Volume> mountedVolumes() {
  std::vector<Volume> volumes;
#ifdef _WIN32
  for (const auto& volume : QStorageInfo::mountedVolumes()) {
    // Readiness is not asked for here, so a drive without a disc may still be listed.
    if (volume.isValid()) volumes.push_back(volumeOf(volume));
  }
  std::sort(volumes.begin(), volumes.end(),
            [](const Volume& a, const Volume& b) { return a.root < b.root; });
#else
  // The root volume is always a drive, even where Qt counts it as a pseudo
  // file system (an overlay in a container).
  volumes.push_back(volumeOf(QStorageInfo::root()));
  volumes.front().root = "/";
  std::vector<Volume> others;
  for (const auto& volume : QStorageInfo::mountedVolumes()) {
    if (!isBrowsable(volume)) continue;
    Volume found = volumeOf(volume);
    // The root volume is already at the front of the list.
    if (found.root == "/") continue;
    // A later mount on the same folder hides the earlier one.
    std::erase_if(others, [&](const Volume& known) { return known.root == found.root; });
    others.push_back(std::move(found));
  }
  std::sort(others.begin(), others.end(),
            [](const Volume& a, const Volume& b) { return a.root.native() < b.root.native(); });
  volumes.insert(volumes.end(), others.begin(), others.end());
#endif
  return volumes;
}

// Compares names only: links are not followed and nothing needs to exist. "/home/ab" is not within
// "/home/a", because whole components must match, while a folder is within itself.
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
    // Counts components, not characters: "/" has one, "/mnt" two and "/mnt/usb" three, so
    // "/mnt/usb/x" finds "/mnt/usb". Among equally long roots the first one stays.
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
  // Without a usable absolute form the path is only tidied, so a relative folder stays relative.
  if (error) normal = folder.lexically_normal();
  // "/mnt/usb/" has no file name and loses its separator, while "/" has no relative part and stays
  // as it is.
  if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
  return normal;
}

}  // namespace toolkit

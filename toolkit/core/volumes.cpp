/*
 * Builds the drive list of a folder browser and finds which entry holds a path. On Windows,
 * mountedVolumes() hands the drive letters to driveVolumes(). Elsewhere it copies what Qt reports
 * into Mount records, which browsableVolumes() filters, normalizes, deduplicates and sorts.
 * Comparing roots with == works there because volumeOf() passes them through normalFolderPath()
 * first. Whether driveKind is set later tells driveEntryText() which of the two sources a Volume
 * came from.
 */
#include "toolkit/core/volumes.h"

#include <QStorageInfo>
#include <algorithm>
#include <array>
#include <string_view>

#include "toolkit/core/display_text.h"
#include "toolkit/core/platform.h"

namespace fs = std::filesystem;

namespace toolkit {
namespace {

// File systems that hold no user files, whatever device Qt believes they have.
bool isSystemFileSystem(std::string_view type) {
  // The array size must equal the number of names. A larger one would pad the list with empty
  // names, and a mount that reports an empty type would then count as a system one.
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
  // Removable media may be mounted below /run/media, so "/run/media/user/usb" goes on to the type
  // checks while "/run/user/1000" is dropped here.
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
    // The error_code overload returns false instead of throwing, so a mount that cannot be queried
    // is left out of the list rather than ending the whole listing. A mount that is not ready
    // keeps the default true, but isBrowsable() has rejected it by then.
    std::error_code error;
    mount.rootIsFolder = fs::is_directory(mount.root, error);
  }
  return mount;
}

Volume volumeOf(const Mount& mount) {
  Volume volume;
  volume.root = normalFolderPath(mount.root);
  volume.label = mount.label;
  return volume;
}

}  // namespace

std::vector<Volume> mountedVolumes() {
  // This is not a template, so the code below must still compile on Windows although it does not
  // run there.
  if constexpr (platform::kWindows) return driveVolumes(platform::drives());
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
    // The root volume is already at the front of the list, so a second report of it is dropped.
    if (found.root == "/") continue;
    // A later mount on the same folder hides the earlier one.
    std::erase_if(others, [&](const Volume& known) { return known.root == found.root; });
    others.push_back(std::move(found));
  }
  // Compares the path strings, not their components: "/mnt/a-b" sorts before "/mnt/a/b" because
  // '-' is less than '/'. The root volume is not in this list, so it stays first whatever the
  // others are called.
  std::sort(others.begin(), others.end(),
            [](const Volume& a, const Volume& b) { return a.root.native() < b.root.native(); });
  volumes.insert(volumes.end(), others.begin(), others.end());
  return volumes;
}

// Walks both normalized paths in step, and the folder must run out first or together with the
// path. "/media/usb" and "/media" itself lie within "/media", but "/mediax" does not, since its
// second component differs. The comparison is purely lexical and resolves no symbolic links.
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

// Length is counted in components: for "/media/usb/a.txt", the root "/" has 1 and "/media/usb" has
// 3, so the latter wins. Of equally long matches the first is kept. The pointer refers into the
// caller's vector and is copied from before returning.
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
  // On failure absolute() returns an empty path, so the next line falls back to normalizing the
  // folder as given.
  fs::path normal = fs::absolute(folder, error).lexically_normal();
  if (error) normal = folder.lexically_normal();
  // Normalizing keeps a trailing separator, which shows as an empty filename: "/media/usb/"
  // becomes "/media/usb". A bare root such as "/" has no relative part and must keep its
  // separator.
  if (normal.has_relative_path() && !normal.has_filename()) normal = normal.parent_path();
  return normal;
}

std::vector<Volume> driveVolumes(const std::vector<platform::Drive>& drives) {
  std::vector<Volume> volumes;
  for (const platform::Drive& drive : drives) {
    Volume& volume = volumes.emplace_back();
    volume.root = platform::pathOfBytes(std::string{drive.letter, ':', '\\'});
    volume.label = drive.label;
    volume.driveKind = drive.kind;
    volume.networkPath = drive.networkPath;
  }
  return volumes;
}

QString driveEntryText(const Volume& volume) {
  using Kind = platform::Drive::Kind;
  if (!volume.driveKind) {
    const QString root = platform::folderText(volume.root);
    if (volume.label.empty()) return root;
    return root + QStringLiteral(" [") + displayText(volume.label).toLower() + u']';
  }
  const std::string root = platform::bytesOf(volume.root);
  // A root of "C:\" gives "c:". The '?' avoids calling front() on an empty string.
  QString text = QString(QChar(root.empty() ? '?' : root.front()).toLower()) + u':';
  switch (*volume.driveKind) {
    case Kind::kFixed:
    case Kind::kCdRom:
    case Kind::kRam:
      return text + QStringLiteral(" [") + displayText(volume.label).toLower() + u']';
    case Kind::kNetwork:
      return text + u' ' + displayText(volume.networkPath).toLower();
    case Kind::kRemovable:
    case Kind::kUnknown:
      break;
  }
  return text;
}

}  // namespace toolkit

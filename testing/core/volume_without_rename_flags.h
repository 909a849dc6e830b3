#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A folder seen through bindfs, a FUSE file system that refuses renameat2's
// RENAME_NOREPLACE and RENAME_EXCHANGE (EINVAL), as some network file systems
// do. It is mounted in a mount namespace of this process's own (the first
// volume enters it, for the rest of the process), so that nothing else on the
// machine sees it, and unmounted when it goes. Where that cannot be done (not
// root, no bindfs or FUSE), mounted() is false and whyNot() says why: tests
// skip with it. Linux only.
class VolumeWithoutRenameFlags {
 public:
  // Makes `under`/files, the files the volume shows, and mounts the volume
  // at `under`/volume; `under` must outlive the volume.
  explicit VolumeWithoutRenameFlags(const std::filesystem::path& under);
  ~VolumeWithoutRenameFlags();
  VolumeWithoutRenameFlags(const VolumeWithoutRenameFlags&) = delete;
  VolumeWithoutRenameFlags& operator=(const VolumeWithoutRenameFlags&) = delete;

  bool mounted() const { return whyNot_.empty(); }
  const std::string& whyNot() const { return whyNot_; }
  // The folder as the volume shows it.
  const std::filesystem::path& path() const { return path_; }
  // Whether renameat2 refuses both flags there (EINVAL), as tests that rely
  // on it check first.
  bool refusesRenameFlags() const;

 private:
  std::filesystem::path path_;
  std::string whyNot_;
  pid_t bindfs_ = -1;
};

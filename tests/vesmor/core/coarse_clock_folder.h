#pragma once

#include <sys/mount.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "testing/core/temp_folder.h"

// A folder on a file system whose file times step by whole seconds (ext4 with
// 128-byte inodes; FAT and exFAT, the usual USB stick, keep two): a write
// within the same second leaves a file's times as they were. It lies in an
// image of its own, mounted through a loop device, which needs the
// superuser; make() says why when the system refuses.
class CoarseClockFolder {
 public:
  static std::unique_ptr<CoarseClockFolder> make(std::string& whyNot) {
    std::unique_ptr<CoarseClockFolder> made(new CoarseClockFolder);
    const std::string image = (made->image_.path() / "image").string();
    const std::string mountPoint = made->folder_.path().string();
    const std::string quiet = " >/dev/null 2>&1";
    if (std::system(("truncate -s 32M '" + image + "'" + quiet).c_str()) != 0 ||
        std::system(("mkfs.ext4 -q -F -I 128 '" + image + "'" + quiet).c_str()) != 0) {
      whyNot = "no mkfs.ext4 to make a file system with coarse times";
      return nullptr;
    }
    if (std::system(("mount -o loop '" + image + "' '" + mountPoint + "'" + quiet).c_str()) != 0) {
      whyNot = "mounting an image is refused here (it needs the superuser and loop devices)";
      return nullptr;
    }
    made->mounted_ = true;
    return made;
  }

  ~CoarseClockFolder() {
    if (mounted_) ::umount2(folder_.path().c_str(), MNT_DETACH);
  }

  const TempFolder& folder() const { return folder_; }

 private:
  CoarseClockFolder() = default;

  TempFolder image_;
  TempFolder folder_;
  bool mounted_ = false;
};

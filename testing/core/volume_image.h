#pragma once

// File systems as users carry them, made from an image file and mounted
// where only this test process sees them: in a mount namespace of its own
// (see enterPrivateMounts), so that a failing test leaves nothing mounted on
// the machine. They need the superuser; each says why when it cannot be had.

#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "testing/core/temp_folder.h"

// Moves the process into a mount namespace of its own, every mount private
// to it. False and why when the system refuses.
inline bool enterPrivateMounts(std::string& whyNot) {
  if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr)) {
    whyNot = "a mount namespace of its own is refused here (it needs the superuser)";
    return false;
  }
  return true;
}

// The output of a shell command, and whether it succeeded.
inline bool commandOutput(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>/dev/null").c_str(), "r");
  if (!pipe) return false;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
  while (!output.empty() && output.back() == '\n') output.pop_back();
  return ::pclose(pipe) == 0;
}

inline bool commandSucceeds(const std::string& command) {
  return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
}

// A volume in an image: ext4 through a loop device, so that each mount can
// take another device (and so another device number, as a USB disk plugged
// into another port); FAT and exFAT through their FUSE drivers, which number
// files afresh at every mount, as the kernel's FAT driver does.
class VolumeImage {
 public:
  enum class Kind { kExt4, kFat, kExFat };

  static std::unique_ptr<VolumeImage> make(Kind kind, std::string& whyNot) {
    std::unique_ptr<VolumeImage> made(new VolumeImage(kind));
    const std::string image = made->image().string();
    const char* format = kind == Kind::kExt4  ? "mkfs.ext4 -q -F"
                         : kind == Kind::kFat ? "mkfs.vfat"
                                              : "mkfs.exfat";
    if (!commandSucceeds("truncate -s 32M '" + image + "'") ||
        !commandSucceeds(std::string(format) + " '" + image + "'")) {
      whyNot = std::string("no ") + format + " to make the volume with";
      return nullptr;
    }
    if (!made->mount(whyNot)) return nullptr;
    return made;
  }

  ~VolumeImage() {
    unmount();
    for (const std::string& device : devices_) commandSucceeds("losetup -d " + device);
  }
  VolumeImage(const VolumeImage&) = delete;
  VolumeImage& operator=(const VolumeImage&) = delete;

  // Where it is mounted.
  const std::filesystem::path& root() const { return root_.path(); }
  std::filesystem::path image() const { return files_.path() / "image"; }

  // Mounts it again; an ext4 volume on a loop device it has not used yet.
  bool mount(std::string& whyNot) { return mountImage(image(), whyNot); }
  // Mounts another image (a copy of this one, say) in its place.
  bool mountImage(const std::filesystem::path& image, std::string& whyNot) {
    unmount();
    const std::string root = root_.path().string();
    std::string device;
    bool mounted = false;
    switch (kind_) {
      case Kind::kExt4:
        mounted = commandOutput("losetup -f --show '" + image.string() + "'", device) &&
                  commandSucceeds("mount " + device + " '" + root + "'");
        break;
      case Kind::kFat:
        mounted = commandSucceeds("fusefat -o rw+ '" + image.string() + "' '" + root + "'");
        break;
      case Kind::kExFat:
        mounted = commandOutput("losetup -f --show '" + image.string() + "'", device) &&
                  commandSucceeds("mount.exfat-fuse " + device + " '" + root + "'");
        break;
    }
    if (!device.empty()) devices_.push_back(device);
    if (!mounted) {
      whyNot =
          "mounting a volume image is refused here (it needs the superuser, loop devices "
          "and FUSE with fusefat and exfat-fuse)";
      return false;
    }
    fuse_ = kind_ != Kind::kExt4;
    mounted_ = true;
    return true;
  }

  void unmount() {
    if (!mounted_) return;
    const std::string root = root_.path().string();
    if (fuse_) {
      commandSucceeds("fusermount -u '" + root + "'");
    } else {
      ::umount2(root.c_str(), 0);
    }
    mounted_ = false;
  }

  // The image as the disk holds it this very moment, as a power cut would
  // leave it: what the file system wrote to its device, and nothing it only
  // holds in memory yet.
  std::filesystem::path copyAsTheDiskHoldsIt() {
    const std::filesystem::path copy = files_.path() / ("copy" + std::to_string(++copies_));
    std::filesystem::copy_file(image(), copy);
    return copy;
  }

 private:
  explicit VolumeImage(Kind kind) : kind_(kind) {}

  const Kind kind_;
  TempFolder files_;
  TempFolder root_;
  std::vector<std::string> devices_;
  bool mounted_ = false;
  bool fuse_ = false;
  int copies_ = 0;
};

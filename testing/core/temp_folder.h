#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends. Makes the current directory safe to change: the
// previous one is restored first.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    // A name nobody else holds, made without the POSIX-only mkdtemp.
    std::random_device seed;
    std::mt19937_64 random(seed());
    const auto base = std::filesystem::temp_directory_path();
    for (int attempt = 0; path_.empty(); ++attempt) {
      if (attempt == 100) throw std::runtime_error("cannot make a temporary folder");
      const auto candidate = base / ("vq-test-" + std::to_string(random() % 1'000'000'000));
      std::error_code error;
      if (std::filesystem::create_directory(candidate, error)) path_ = candidate;
    }
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::replace);
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Read-only marks must not keep the clean-up from removing files.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                   std::filesystem::perm_options::replace, ignored);
    }
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

  // Writes a file inside the folder with exactly these bytes.
  std::filesystem::path write(const std::string& name, const std::string& bytes) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << bytes;
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
  }

  // Clears every write bit, which is what read-only means to the programs.
  // (On Windows: sets the read-only attribute.)
  void makeReadOnly(const std::string& name) const {
    using std::filesystem::perms;
    std::filesystem::permissions(path_ / name,
                                 perms::owner_read | perms::group_read | perms::others_read,
                                 std::filesystem::perm_options::replace);
  }

  // Whether the name exists, a dangling symbolic link included.
  bool exists(const std::string& name) const {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path_ / name, ignored));
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

// The root of the volume temporary folders are made on: "/" on Linux, the
// drive's root (as "C:\\") on Windows. Tests that stand volumes in for
// drives use it as the system's drive.
inline std::filesystem::path tempRoot() {
  return std::filesystem::temp_directory_path().root_path();
}

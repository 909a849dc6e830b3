#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

// A fresh folder under the system's temporary folder, removed with all it
// holds when the test ends. Makes the current directory safe to change: the
// previous one is restored first.
class TempFolder {
 public:
  TempFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vq-test-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
    // Read-only marks must not keep the clean-up from removing files.
    for (auto& entry : std::filesystem::recursive_directory_iterator(path_, ignored)) {
      ::chmod(entry.path().c_str(), 0700);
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
  void makeReadOnly(const std::string& name) const { ::chmod((path_ / name).c_str(), 0444); }

  bool exists(const std::string& name) const {
    struct stat info {};
    return ::lstat((path_ / name).c_str(), &info) == 0;
  }

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

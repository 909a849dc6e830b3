#pragma once

#include <filesystem>
#include <system_error>

// A sample folder with a fixed name in the system's temporary folder, so that
// pictures drawn from it show the same path every time. It is made new and
// removed with all it holds at the end; a folder of that name that exists
// already is left alone (made() is then false).
class FixedSampleFolder {
 public:
  explicit FixedSampleFolder(const char* name)
      : path_(std::filesystem::temp_directory_path() / name) {
    std::error_code error;
    made_ = std::filesystem::create_directory(path_, error);
  }
  ~FixedSampleFolder() {
    if (!made_) return;
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  FixedSampleFolder(const FixedSampleFolder&) = delete;
  FixedSampleFolder& operator=(const FixedSampleFolder&) = delete;

  bool made() const { return made_; }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  bool made_ = false;
};

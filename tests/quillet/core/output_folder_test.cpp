#include "quillet/core/output_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/core/temp_folder.h"

namespace {

class HomeOverride {
 public:
  explicit HomeOverride(const std::string& home) {
    if (const char* old = std::getenv("HOME")) previous_ = old;
    ::setenv("HOME", home.c_str(), 1);
  }
  ~HomeOverride() {
    if (previous_) {
      ::setenv("HOME", previous_->c_str(), 1);
    } else {
      ::unsetenv("HOME");
    }
  }

 private:
  std::optional<std::string> previous_;
};

}  // namespace

TEST(OutputFolder, IsSprawdzoneInTheHomeFolder) {
  TempFolder folder;
  HomeOverride home(folder.path().string());
  EXPECT_EQ(quillet::outputFolderPath(), folder.path() / "sprawdzone");
}

TEST(OutputFolder, CreationIgnoresItsResult) {
  TempFolder folder;
  const auto out = folder.path() / "sprawdzone";
  quillet::createOutputFolder(out);
  ASSERT_TRUE(std::filesystem::is_directory(out));
  folder.write("sprawdzone/kept.txt", "kept");

  quillet::createOutputFolder(out);
  EXPECT_TRUE(folder.exists("sprawdzone/kept.txt"));

  quillet::createOutputFolder(folder.path() / "missing" / "sprawdzone");
  EXPECT_FALSE(folder.exists("missing"));
}

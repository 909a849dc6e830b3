/*
 * Checks which path the output folder gets and that creating it is best effort. The tests work on
 * real folders under a temporary one, with HOME pointed there where the path depends on it.
 */
#include "quillet/core/output_folder.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <filesystem>
#include <optional>
#include <string>

#include "testing/core/temp_folder.h"
#include "toolkit/core/system/which_system.h"

namespace {

class HomeOverride {
 public:
  explicit HomeOverride(const std::string& home) {
    if (qEnvironmentVariableIsSet("HOME")) previous_ = qgetenv("HOME");
    qputenv("HOME", QByteArray::fromStdString(home));
  }
  ~HomeOverride() {
    if (previous_) {
      qputenv("HOME", *previous_);
    } else {
      qunsetenv("HOME");
    }
  }

 private:
  // Empty when HOME was not set, so that the destructor unsets it again instead of leaving an
  // empty value.
  std::optional<QByteArray> previous_;
};

}  // namespace

TEST(OutputFolder, IsSprawdzoneInTheHomeFolder) {
  TempFolder folder;
  HomeOverride home(folder.path().string());
  if (toolkit::platform::kWindows) {
    EXPECT_EQ(quillet::outputFolderPath(), std::filesystem::path("c:\\sprawdzone"))
        << "fixed there, wherever the home folder is";
  } else {
    EXPECT_EQ(quillet::outputFolderPath(), folder.path() / "sprawdzone");
  }
}

TEST(OutputFolder, CreationIgnoresItsResult) {
  TempFolder folder;
  const auto out = folder.path() / "sprawdzone";
  quillet::createOutputFolder(out);
  ASSERT_TRUE(std::filesystem::is_directory(out));
  folder.write("sprawdzone/kept.txt", "kept");

  // Creating a folder that exists must neither throw nor empty it.
  quillet::createOutputFolder(out);
  EXPECT_TRUE(folder.exists("sprawdzone/kept.txt"));

  // With its parent missing the folder cannot be made, and no parents are created on the way.
  quillet::createOutputFolder(folder.path() / "missing" / "sprawdzone");
  EXPECT_FALSE(folder.exists("missing"));
}

#include "quillet/core/output_folder.h"

#include <cstdlib>
#include <system_error>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>
#endif

namespace quillet {

std::filesystem::path outputFolderPath() {
#ifdef _WIN32
  return std::filesystem::path("c:\\sprawdzone");
#else
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    const passwd* user = ::getpwuid(::getuid());
    home = user && user->pw_dir ? user->pw_dir : "/";
  }
  return std::filesystem::path(home) / "sprawdzone";
#endif
}

void createOutputFolder(const std::filesystem::path& folder) {
  std::error_code ignored;
  std::filesystem::create_directory(folder, ignored);
}

const char* outputFolderShortName() {
#ifdef _WIN32
  return "C:\\SPRAWDZONE";
#else
  return "~/sprawdzone";
#endif
}

}  // namespace quillet

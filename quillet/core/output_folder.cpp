/*
 * Settles where saved copies go. The path and the short name each choose by kWindows, so a change
 * to one branch needs the same change in the other.
 */
#include "quillet/core/output_folder.h"

#include <system_error>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"

namespace quillet {

std::filesystem::path outputFolderPath() {
  if constexpr (toolkit::platform::kWindows) return std::filesystem::path("c:\\sprawdzone");
  return toolkit::platform::homeFolder() / "sprawdzone";
}

void createOutputFolder(const std::filesystem::path& folder) {
  // With an error code passed in, a failed system call is recorded there instead of thrown.
  std::error_code ignored;
  std::filesystem::create_directory(folder, ignored);
}

const char* outputFolderShortName() {
  return toolkit::platform::kWindows ? "C:\\SPRAWDZONE" : "~/sprawdzone";
}

}  // namespace quillet

#pragma once

#include <filesystem>

namespace quillet {

// Where saved copies go: "sprawdzone" in the user's home folder (on Windows
// the fixed folder c:\sprawdzone).
std::filesystem::path outputFolderPath();

// How the About dialog names that folder: "C:\SPRAWDZONE" on Windows,
// "~/sprawdzone" elsewhere.
const char* outputFolderShortName();

// Creates the folder, one level. Whether that worked is not looked at: an
// existing folder is fine, and a missing one shows up when a save fails.
void createOutputFolder(const std::filesystem::path& folder);

}  // namespace quillet

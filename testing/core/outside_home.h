#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>

#include "toolkit/core/system/paths.h"

// For the benchmarks that delete files for real: throws unless the folder
// lies outside the user's home folder, where the generated folders they are
// meant for never are.
inline void refuseToDeleteInHome(const std::filesystem::path& folder, const std::string& program) {
  std::error_code error;
  const auto home = std::filesystem::weakly_canonical(toolkit::platform::homeFolder(), error);
  const auto within = std::filesystem::weakly_canonical(folder, error).lexically_relative(home);
  if (!within.empty() && *within.begin() != "..") {
    throw std::runtime_error(program + " deletes files for real and will not do it under your " +
                             "home folder (" + folder.string() +
                             "); use a generated folder in /tmp or /dev/shm");
  }
}

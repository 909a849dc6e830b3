#include "quillet/core/saved_copy.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include "toolkit/core/error.h"
#include "toolkit/core/platform.h"

namespace quillet {

std::string viewedFileCopyName(std::string_view expression) {
  return std::string(expression) + " - z pliku.txt";
}

std::string folderWideCopyName(std::string_view listedName, std::string_view expression) {
  return std::string(listedName) + " - " + std::string(expression) + ".txt";
}

namespace {

[[noreturn]] void throwCannotWrite(const std::filesystem::path& target, int errorNumber) {
  throw toolkit::Error("Cannot create file \"" + target.string() + "\". " +
                       toolkit::systemErrorDescription(errorNumber));
}

// The hidden name a copy is written under until it is whole. Quillet never
// lists hidden files, so one left behind by a crash stays out of the way.
std::string temporaryName(int attempt) {
  static std::mt19937 random{std::random_device{}()};
  char name[48];
  std::snprintf(name, sizeof name, ".quillet-%08x-%d.tmp", static_cast<unsigned>(random()),
                attempt);
  return name;
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return toolkit::platform::isValidFileName(name);
}

void saveCopy(const TextView& view, const std::filesystem::path& folder, const std::string& name,
              const std::string& neverWrite) {
  const std::filesystem::path target = folder / name;
  if (!isPlainFileName(name)) throwCannotWrite(target, EINVAL);
  // A copy is written whole before it takes the name, so that a failed save
  // leaves the folder as it was.
  const int error =
      toolkit::platform::replaceFile(target, view.withCrLfBreaks(), neverWrite, temporaryName);
  if (error != 0) throwCannotWrite(target, error);
}

}  // namespace quillet

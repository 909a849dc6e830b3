#include "quillet/core/saved_copy.h"

#include "quillet/core/checked_replacement.h"
#include "quillet/core/temporary_copies.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/system/paths.h"

namespace quillet {

std::string viewedFileCopyName(std::string_view expression) {
  return std::string(expression) + " - z pliku.txt";
}

std::string folderWideCopyName(std::string_view listedName, std::string_view expression) {
  return std::string(listedName) + " - " + std::string(expression) + ".txt";
}

namespace {

[[noreturn]] void throwCannotWrite(const std::filesystem::path& target, const std::string& why) {
  throw toolkit::Error("Cannot create file \"" + toolkit::platform::bytesOf(target) + "\". " + why);
}

[[noreturn]] void throwCannotWrite(const std::filesystem::path& target,
                                   toolkit::SystemError error) {
  throwCannotWrite(target, toolkit::systemErrorDescription(error));
}

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  return toolkit::platform::isValidFileName(name);
}

void saveCopy(const TextView& view, const std::filesystem::path& folder, const std::string& name,
              const std::string& neverWrite) {
  const std::filesystem::path target = folder / toolkit::platform::pathOfBytes(name);
  if (!isPlainFileName(name)) {
    throwCannotWrite(target, toolkit::SystemError::of(toolkit::SystemError::Kind::kInvalid));
  }
  // What saves that died left behind goes first, making room.
  removeAbandonedCopies(folder);
  toolkit::Folder held;
  try {
    held = toolkit::Folder(folder);
  } catch (const toolkit::Error& error) {
    throwCannotWrite(target, error.what());
  }
  // A copy is written whole under a hidden name before it takes its own, so
  // that a failed save leaves the folder as it was.
  if (const toolkit::SystemError error =
          replaceChecked(systemSaveCalls(), held, name, view.withCrLfBreaks(), neverWrite)) {
    throwCannotWrite(target, error);
  }
}

}  // namespace quillet

/*
 * Turns the name into an absolute path, checks that it exists, swaps a file for its parent and
 * enters the result; the second function wraps this, turning a thrown Error into a printed line
 * and false.
 */
#include "toolkit/core/start_folder.h"

#include <filesystem>
#include <ostream>
#include <system_error>

#include "toolkit/core/console.h"
#include "toolkit/core/error.h"
#include "toolkit/core/folder.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/folders.h"
#include "toolkit/core/system/paths.h"

namespace toolkit {

void enterStartFolder(const std::string& folder) {
  std::error_code error;
  // Made absolute first so that parent_path() below has a folder to give: in /home/u, "a.txt"
  // becomes "/home/u/a.txt" and then "/home/u", where the bare name would leave an empty path.
  std::filesystem::path path = std::filesystem::absolute(platform::pathOfBytes(folder), error);
  FileStatus status;
  if (folder.empty() || error ||
      !platform::statusOfName(Folder(), platform::bytesOf(path), true, status)) {
    throw Error("no such folder: \"" + folder + "\"");
  }
  // Opened "with" a program, a file means the folder it is in.
  if (!platform::isFolder(status)) path = path.parent_path();
  if (const SystemError failure = platform::enterFolder(path)) {
    throw Error("cannot open the folder \"" + platform::bytesOf(path) +
                "\": " + ioErrorText(failure));
  }
}

bool enterStartFolderIfNamed(std::string_view program, const std::optional<std::string>& folder) {
  // No name counts as success and leaves the current folder alone; an empty name is still a name,
  // and fails.
  if (!folder) return true;
  try {
    enterStartFolder(*folder);
    return true;
  } catch (const Error& error) {
    standardError() << program << ": " << error.what() << std::endl;
    return false;
  }
}

}  // namespace toolkit

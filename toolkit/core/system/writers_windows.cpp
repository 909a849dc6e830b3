#include <fcntl.h>
#include <windows.h>

#include "toolkit/core/system/system_path_windows.h"
#include "toolkit/core/system/windows_descriptors.h"
#include "toolkit/core/system/windows_names.h"
#include "toolkit/core/system/writers.h"

namespace toolkit::platform {

SystemError keepWritersOut(int /*descriptor*/) {
  return {};  // the descriptor's share mode lets nobody write the file
}

bool writersStillOut(int /*descriptor*/) { return true; }

void letWritersIn(int /*descriptor*/) {}

// GENERIC_READ to read the file once more through the same handle; no
// FILE_SHARE_WRITE or FILE_SHARE_DELETE, so that from now on nobody writes,
// renames or deletes it, and an open that already writes it makes this one
// fail.
SystemError openForDeletion(const Folder& folder, const std::string& name, int& descriptor) {
  descriptor = -1;
  const HANDLE handle =
      CreateFileW(systemPath(wideIn(folder, name)).c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ,
                  nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return SystemError::last();
  return adoptHandle(handle, _O_RDONLY, descriptor);
}

SystemError deleteWhenClosed(int descriptor) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = TRUE;
  return SystemError::lastUnless(SetFileInformationByHandle(
      handleOf(descriptor), FileDispositionInfo, &disposition, sizeof disposition));
}

}  // namespace toolkit::platform

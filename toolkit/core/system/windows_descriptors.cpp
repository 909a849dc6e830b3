/*
 * Moves between Windows handles and C runtime descriptors; an adopted handle belongs to its
 * descriptor, and closing the descriptor closes it too.
 */
#include "toolkit/core/system/windows_descriptors.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>

namespace toolkit::platform {

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

SystemError adoptHandle(HANDLE handle, int flags, int& descriptor) {
  descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (descriptor >= 0) return {};
  // No descriptor owns the handle yet, so it would leak otherwise.
  CloseHandle(handle);
  return SystemError::of(SystemError::Kind::kTooManyOpenFiles);
}

}  // namespace toolkit::platform

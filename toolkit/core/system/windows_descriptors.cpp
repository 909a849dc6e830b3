#include "toolkit/core/system/windows_descriptors.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>

namespace toolkit::platform {

HANDLE handleOf(int descriptor) { return reinterpret_cast<HANDLE>(_get_osfhandle(descriptor)); }

int descriptorOf(HANDLE handle, int flags) {
  const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), flags | _O_BINARY);
  if (fd < 0) CloseHandle(handle);
  return fd;
}

}  // namespace toolkit::platform

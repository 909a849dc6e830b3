#include <process.h>
#include <windows.h>

#include <algorithm>
#include <thread>

#include "toolkit/core/system/processes.h"
#include "toolkit/core/system/windows_names.h"

namespace toolkit::platform {

std::vector<std::string> programArguments(int /*argc*/, char** /*argv*/) {
  std::vector<std::string> arguments;
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!wide) return arguments;
  for (int index = 1; index < count; ++index) {
    std::wstring argument(wide[index]);
    // A quoted path that ends in a backslash ("C:\", as Explorer passes a
    // drive's root) reads as ending in a quote, which no Windows name holds.
    if (argument.ends_with(L'"')) argument.back() = L'\\';
    arguments.push_back(utf8Of(argument));
  }
  LocalFree(wide);
  return arguments;
}

long processId() {
  static const long process = _getpid();
  return process;
}

bool processRuns(long process) {
  if (process <= 0) return false;
  const HANDLE handle =
      OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
  if (!handle) return GetLastError() == ERROR_ACCESS_DENIED;
  DWORD code = 0;
  const bool running = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
  CloseHandle(handle);
  return running;
}

unsigned usableProcessors() {
  DWORD_PTR process = 0;
  DWORD_PTR system = 0;
  if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process != 0) {
    unsigned count = 0;
    for (; process != 0; process &= process - 1) ++count;
    return count;
  }
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace toolkit::platform

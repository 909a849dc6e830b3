/*
 * Gives the program's arguments, its process number, whether another process runs, and the usable
 * processor count.
 */
#include <sched.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <thread>

#include "toolkit/core/system/processes.h"

namespace toolkit::platform {

std::vector<std::string> programArguments(int argc, char** argv) {
  return argc > 1 ? std::vector<std::string>(argv + 1, argv + argc) : std::vector<std::string>();
}

long processId() {
  static const long process = static_cast<long>(::getpid());
  return process;
}

bool processRuns(long process) {
  // Signal 0 only checks that the process exists, and EPERM means it does but belongs to another
  // user. Zero and negative numbers would address process groups.
  return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

unsigned usableProcessors() {
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (::sched_getaffinity(0, sizeof set, &set) == 0) {
    return std::max(1u, static_cast<unsigned>(CPU_COUNT(&set)));
  }
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

}  // namespace toolkit::platform

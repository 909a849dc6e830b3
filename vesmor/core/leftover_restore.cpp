#include "vesmor/core/leftover_restore.h"

#include <cerrno>
#include <string>
#include <vector>

#include "vesmor/core/set_aside.h"

#ifndef _WIN32
#include <dirent.h>
#include <signal.h>
#include <unistd.h>
#endif

namespace vesmor {

#ifdef _WIN32
// Deletions there go at once: nothing is ever set aside.
void restoreLeftovers(FolderCalls& /*calls*/) {}
#else
namespace {

bool processRuns(long process) {
  if (process == static_cast<long>(::getpid())) return false;  // none of ours is in flight now
  return process > 0 && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

}  // namespace

void restoreLeftovers(FolderCalls& calls) {
  std::vector<std::string> leftovers;
  if (DIR* folder = ::opendir(".")) {
    while (const dirent* entry = ::readdir(folder)) {
      if (entry->d_name[0] == '.' && parsePrivateName(entry->d_name)) {
        leftovers.emplace_back(entry->d_name);
      }
    }
    ::closedir(folder);
  }
  for (const std::string& privateName : leftovers) {
    const std::optional<PrivateName> parsed = parsePrivateName(privateName);
    if (processRuns(parsed->process)) continue;
    putBack(calls, privateName, parsed->name.value_or(privateName.substr(1)));
  }
}
#endif

}  // namespace vesmor

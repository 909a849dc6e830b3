#include "vesmor/core/leftover_restore.h"

#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "vesmor/core/set_aside.h"

#include "toolkit/core/platform.h"

namespace vesmor {

namespace {

bool processRuns(long process) {
  if (process == toolkit::platform::processId()) return false;  // none of ours is in flight now
  return toolkit::platform::processRuns(process);
}

}  // namespace

void restoreLeftovers(FolderCalls& calls) {
  // On Windows deletions go at once: nothing is ever set aside.
  if constexpr (toolkit::platform::kWindows) return;
  std::vector<std::string> leftovers;
  std::error_code error;
  for (std::filesystem::directory_iterator it(".", error), end; !error && it != end;
       it.increment(error)) {
    std::string name = toolkit::platform::nameBytes(it->path());
    if (name.front() == '.' && parsePrivateName(name)) leftovers.push_back(std::move(name));
  }
  for (const std::string& privateName : leftovers) {
    const std::optional<PrivateName> parsed = parsePrivateName(privateName);
    if (processRuns(parsed->process)) continue;
    putBack(calls, privateName, parsed->name.value_or(privateName.substr(1)));
  }
}

}  // namespace vesmor

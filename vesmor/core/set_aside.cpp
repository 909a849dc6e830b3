/*
 * Hides a file under a fresh dotted name and can later undo that, using only renames that refuse
 * to replace an existing file.
 */
#include "vesmor/core/set_aside.h"

#include <atomic>

#include "toolkit/core/platform.h"

namespace vesmor {
namespace {

// The longest file name most file systems allow, in bytes.
constexpr std::size_t kLongestName = 255;

}  // namespace

std::string privateNameFor(const std::string& name, bool cut) {
  static std::atomic<unsigned long> lastNumber{0};
  std::string privateName(kPrivateNamePrefix);
  privateName += std::to_string(toolkit::platform::processId());
  privateName += '-';
  privateName += std::to_string(++lastNumber);
  // With process 4321 and number 7 the start takes 14 bytes, so a name of 240 bytes just fits (14
  // + 1 + 240 = 255), while one of 241 bytes keeps its last 240 behind the "~".
  if (!cut && privateName.size() + 1 + name.size() <= kLongestName) {
    return privateName + '-' + name;
  }
  privateName += '~';
  const std::size_t room =
      kLongestName > privateName.size() ? kLongestName - privateName.size() : 0;
  return privateName + name.substr(name.size() > room ? name.size() - room : 0);
}

int setAside(FolderCalls& calls, const toolkit::Folder& folder, const std::string& name,
             const std::string& privateName) {
  return calls.renameNoReplace(folder, name, privateName);
}

std::optional<std::string> putBack(FolderCalls& calls, const toolkit::Folder& folder,
                                   const std::string& privateName, const std::string& name) {
  // Any failure of this rename, not only a taken name, leads to the try under the visible name.
  if (calls.renameNoReplace(folder, privateName, name) == 0) return name;
  const std::string visible = privateName.substr(1);
  if (calls.renameNoReplace(folder, privateName, visible) == 0) return visible;
  return std::nullopt;
}

}  // namespace vesmor

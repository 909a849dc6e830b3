/*
 * Cuts a title out of an executable's path: drops the folder, then everything from the first
 * period, then lowers ASCII capitals after the first byte. "/opt/MyTool.bin.old" gives "Mytool".
 */
#include "toolkit/core/application_title.h"

#include <algorithm>

#include "toolkit/core/system/paths.h"
#include "toolkit/core/system/which_system.h"

namespace toolkit {

std::string applicationTitle(std::string_view executablePath) {
  std::string_view name = executablePath;
  // Where the folder ends: after the last separator (or a drive's colon).
  const auto folderEnd = std::find_if(name.rbegin(), name.rend(), [](char byte) {
    return platform::isPathSeparator(byte) || (platform::kWindows && byte == ':');
  });
  name.remove_prefix(static_cast<std::size_t>(name.rend() - folderEnd));
  // Without a period find gives npos, and the whole name stays.
  name = name.substr(0, name.find('.'));

  std::string title(name);
  for (std::size_t i = 1; i < title.size(); ++i) {
    if (title[i] >= 'A' && title[i] <= 'Z') title[i] = static_cast<char>(title[i] + ('a' - 'A'));
  }
  return title;
}

}  // namespace toolkit

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vesmor/core/folder_calls.h"

namespace vesmor {

// A file on its way out of the current folder is first given a private hidden
// name there, ".vesmor-<process>-<number>-<its name>": out of every listing at
// once, and whatever comes to take its old name meanwhile cannot be mistaken
// for it. A name too long for that keeps only its end, behind "~" instead of
// the last "-".
inline constexpr std::string_view kPrivateNamePrefix = ".vesmor-";

struct SetAside {
  std::string privateName;  // valid when errorNumber is 0
  int errorNumber = 0;      // ENOENT: the name had gone
};

// Moves the named file to a fresh private name, never replacing anything.
SetAside setAside(FolderCalls& calls, const toolkit::Folder& folder, const std::string& name);

// Gives a file set aside its name back; when another file has taken that name
// meanwhile, nothing is replaced: the file becomes visible as its private name
// without the leading "." instead. False when neither worked (it then stays
// hidden, to be restored by restoreLeftovers()).
bool putBack(FolderCalls& calls, const toolkit::Folder& folder, const std::string& privateName,
             const std::string& name);

// What a private name tells: the process that set the file aside, and its
// old name unless that was cut.
struct PrivateName {
  long process = 0;
  std::optional<std::string> name;
};
std::optional<PrivateName> parsePrivateName(const std::string& privateName);

}  // namespace vesmor

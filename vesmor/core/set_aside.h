#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vesmor/core/folder_calls.h"

namespace vesmor {

// A file on its way out of its folder is first given a private hidden name
// there, ".vesmor-<process>-<number>-<its name>": out of every listing at
// once, and whatever comes to take its old name meanwhile cannot be mistaken
// for it. A name too long for that keeps only its end, behind "~" instead of
// the last "-". The journal of deletions keeps the whole name.
inline constexpr std::string_view kPrivateNamePrefix = ".vesmor-";

// A fresh private name for the file of that name; `cut` asks for the short
// form (for a file system that allows shorter names than most).
std::string privateNameFor(const std::string& name, bool cut);

// Moves the named file to the private name, never replacing anything: 0 or
// an error number (EEXIST when the name is taken, ENOENT when the file had
// gone).
int setAside(FolderCalls& calls, const toolkit::Folder& folder, const std::string& name,
             const std::string& privateName);

// Gives a file set aside its name back; when another file has taken that name
// meanwhile, nothing is replaced: the file becomes visible as its private name
// without the leading "." instead. The name it has now, or nothing when
// neither worked (it then stays hidden, and its journal entry open).
std::optional<std::string> putBack(FolderCalls& calls, const toolkit::Folder& folder,
                                   const std::string& privateName, const std::string& name);

}  // namespace vesmor

#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "vesmor/core/folder_calls.h"

namespace vesmor {

// A file on its way out of its folder is first given a private hidden name
// there, ".vesmor-<session>-<number>-<its name>": out of every listing at
// once, and whatever comes to take its old name meanwhile cannot be mistaken
// for it. The session is the deleting Vesmor's own 32 random hexadecimal
// digits (see DeletionJournal::session()), so that the name alone tells whose
// file it is, on whatever disk, under whatever path or file number it is met
// again. A name too long for that keeps only its end, behind "~" instead of
// the last "-"; the journal of deletions keeps the whole name.
inline constexpr std::string_view kPrivateNamePrefix = ".vesmor-";

// A fresh private name of the session for the file of that name; `cut` asks
// for the short form (for a file system that allows shorter names than most).
std::string privateNameFor(std::string_view session, const std::string& name, bool cut);

// What a private name tells of itself. Vesmors before sessions had their
// random digits named a file by its process's number instead
// (".vesmor-<process>-<number>-<name>"): such a name tells no session, only
// the journal does.
struct PrivateName {
  std::string session;  // empty for the older form
  bool cut = false;     // `name` is only the end of the file's name
  std::string name;
};
std::optional<PrivateName> parsePrivateName(std::string_view privateName);

// The visible name a file set aside takes when its own name was taken
// meanwhile: its private name without the leading ".".
std::string visibleNameOf(const std::string& privateName);

// Moves the named file to the private name, never replacing anything: no
// error, or the error (kExists when the name is taken, kNotFound when the
// file had gone).
toolkit::SystemError setAside(FolderCalls& calls, const toolkit::Folder& folder,
                              const std::string& name, const std::string& privateName);

// Gives a file set aside its name back; when another file has taken that name
// meanwhile (or the file system can give it back only by replacing what holds
// it), nothing is replaced: the file becomes visible under visibleNameOf()
// instead. The name it has now, or nothing when neither
// worked (it then stays hidden).
std::optional<std::string> putBack(FolderCalls& calls, const toolkit::Folder& folder,
                                   const std::string& privateName, const std::string& name);

}  // namespace vesmor

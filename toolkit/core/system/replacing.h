#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "toolkit/core/system/files.h"

// The steps a save replaces a file by, and the hold and link a rename by hard
// link takes (rename_by_link.h). What to check between them is the caller's.
// Every name is looked up in the folder given with it (see folder.h).
namespace toolkit::platform {

// Opens the name itself (a symbolic link as the link) only to tell which file
// it is; others may go on using, renaming and deleting it. While the
// descriptor is open the file cannot be freed and its number given to
// another, so a file found with the same status later is this very file. No
// error and a descriptor (see statusOfDescriptor, closeDescriptor), or the
// error.
SystemError holdName(const Folder& folder, const std::string& name, int& descriptor);
// Gives the file held by the descriptor (holdName) the name as well, never
// replacing a file that has it (kExists); a symbolic link is linked itself.
// kNotPermitted or another error where the file system has no hard links;
// kNotImplemented on Windows, whose renames never replace unless asked to.
SystemError linkHeldFile(int descriptor, const Folder& folder, const std::string& name);
// Gives `from` the name `to`, replacing whatever has it: only for a fresh
// private name of the caller's own, which nobody else uses.
SystemError renameOverPrivateName(const Folder& folder, const std::string& from,
                                  const std::string& to);

// Creates a fresh file in the folder under a name of temporaryName's
// (attempts 0 to 99), open for writing and held by this process until the
// descriptor is closed: removeAbandonedFile leaves it alone meanwhile. No
// error with its name and descriptor, or the error.
SystemError createHeldFile(const Folder& folder,
                           const std::function<std::string(int attempt)>& temporaryName,
                           std::string& name, int& descriptor);
// Gives the open file the permission bits of the file of that status, as far
// as the system lets it. Nothing on Windows, where swapIn gives the
// replacement the replaced file's attributes.
void keepPermissions(int descriptor, const FileStatus& of);
// Lets a held file be renamed: Windows renames no file held open so, and the
// descriptor is closed there (-1 then); elsewhere the hold lasts until it is
// closed. The error when what was written may not have reached the file.
SystemError letGoForRenaming(int& descriptor);
// Gives the file named `replacement` the name `target` in one step, in place
// of the file that has it. That file then has the name left in `displaced`:
// `replacement` on POSIX systems, where the two names swap
// (RENAME_EXCHANGE); on Windows a fresh name of freshName's (attempts 100 to
// 199), where ReplaceFileW moves it there and the replacement takes over its
// attributes. No error, or the error with the names as they were: kNotFound
// when nothing has the name `target`, kInvalid or kNotImplemented where the
// file system cannot swap in one step.
SystemError swapIn(const Folder& folder, const std::string& replacement, const std::string& target,
                   const std::function<std::string(int attempt)>& freshName,
                   std::string& displaced);
// Undoes swapIn: the file named `displaced` gets the name `target` back, and
// the file that has it now the name left in `replaced`: `displaced` on POSIX
// systems (one swap), a fresh name of freshName's (attempts 200 to 299) on
// Windows, where it moves there first and nothing is ever replaced. No error,
// or the error.
SystemError swapBack(const Folder& folder, const std::string& target, const std::string& displaced,
                     const std::function<std::string(int attempt)>& freshName,
                     std::string& replaced);
// Removes the file unless its writer still lives: createHeldFile's file is
// held (so that no other process can take it) until its descriptor is
// closed. Anything but a regular file is left alone, and so is a symbolic
// link. No error, or the error (kInUse when held).
SystemError removeAbandonedFile(const std::filesystem::path& path);

}  // namespace toolkit::platform

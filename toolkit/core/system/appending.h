#pragma once

#include <filesystem>
#include <string_view>

#include "toolkit/core/system/system_error.h"

// The files a program keeps of its own (Vesmor's journal and its sessions'
// locks): appending to them, reading them back, and the locks a process
// holds while it runs; writing and syncing serve a save's new file too.
namespace toolkit::platform {

// Opens the file for appending, creating it when missing: no error and a
// descriptor, or the error. Every write goes to the file's end, also when
// several processes append to it. Only a regular file of the user's own is
// opened: a symbolic link fails as a kLink, a FIFO or device with
// notARegularFile(), another user's file as kNotPermitted, and none of them
// waits.
SystemError openForAppending(const std::filesystem::path& file, int& descriptor);
// Opens such a file (the same refusals) for reading: no error and a
// descriptor, or the error.
SystemError openOwnFileForReading(const std::filesystem::path& file, int& descriptor);
// Writes all bytes at once (one call where the system allows): no error, or
// the error.
SystemError writeAll(int descriptor, std::string_view bytes);
// Waits until what was written through the descriptor is on the disk: no
// error, or the error.
SystemError syncToDisk(int descriptor);
// Waits until the folder's entries (names created or removed in it) are on
// the disk: no error (also where the system keeps them safe itself), or the
// error.
SystemError syncFolder(const std::filesystem::path& folder);

// A lock a process holds on a file of its own for as long as it runs: the
// system lets it go when the process ends, however it ends. No error and the
// descriptor that holds it (the file is created when missing; the refusals
// of openForAppending), or the error: kInUse when another holds it.
SystemError holdLock(const std::filesystem::path& file, int& descriptor);
// Whether a live process holds the lock on the file. Every process, this one
// included, counts. kUnknown when the file cannot be asked (not a regular
// file of the user's own, say).
enum class LockState { kMissing, kHeld, kFree, kUnknown };
LockState lockState(const std::filesystem::path& file);

}  // namespace toolkit::platform

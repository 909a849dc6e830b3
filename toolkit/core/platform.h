#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QString;

namespace toolkit {

class Folder;

// What tells one state of a file from another without reading it.
struct FileStatus {
  std::uint64_t device = 0;
  std::uint64_t inode = 0;
  std::uint64_t size = 0;
  std::int64_t modifiedNs = 0;
  std::int64_t changedNs = 0;
  std::uint32_t mode = 0;  // type and permission bits (on Windows: the attributes)

  bool operator==(const FileStatus&) const = default;
  bool sameFileAs(const FileStatus& other) const {
    return device == other.device && inode == other.inode;
  }
};

// Everything the programs ask of the system in its own terms, written once
// per system: platform_posix.cpp and platform_windows.cpp. The rest of the
// code is the same everywhere; where a rule differs by system without a
// system call, it tests kWindows, so both branches are compiled everywhere.
// Error numbers are errno values.
namespace platform {

#ifdef _WIN32
inline constexpr bool kWindows = true;
#else
inline constexpr bool kWindows = false;
#endif

// --- names and paths ---

bool isPathSeparator(char byte);
// The last name of the path as the bytes the file system holds.
std::string nameBytes(const std::filesystem::path& path);
// A path that Qt gives as text (a volume's root), as the file system names it.
std::filesystem::path pathOf(const QString& text);
// A path made of a name's bytes (UTF-8 on Windows), and back: every path our
// code builds from names goes through these, never through the path's own
// narrow conversions (which read the ANSI code page on Windows).
std::filesystem::path pathOfBytes(const std::string& bytes);
std::string bytesOf(const std::filesystem::path& path);
// A folder as the folder browser shows it.
QString folderText(const std::filesystem::path& folder);
// Whether two normal folder paths name the same folder (by case there).
bool isSameFolder(const std::filesystem::path& a, const std::filesystem::path& b);
// The user's home folder.
std::filesystem::path homeFolder();
// The names in the folder that begin with the prefix, as the file system
// holds them; none when the folder cannot be read. One quick look at the
// names alone, for a folder of any size.
std::vector<std::string> namesStartingWith(const Folder& folder, std::string_view prefix);
// Whether a name counts as hidden (a leading "." on POSIX systems).
bool isHiddenName(std::string_view name);
// Whether a file can be given this name: only characters names may hold,
// and no device name.
bool isValidFileName(std::string_view name);

// A drive letter of Windows with what its selector entry shows; POSIX
// systems have none (their volumes are mounts).
struct Drive {
  enum class Kind { kRemovable, kFixed, kNetwork, kCdRom, kRam, kUnknown };
  char letter = 'C';
  Kind kind = Kind::kUnknown;
  std::string label;        // the volume's label, when it has one
  std::string networkPath;  // for a network drive, the share it is connected to
};
// The drives there are, in letter order.
std::vector<Drive> drives();

// --- folders and files ---
// Every name below is looked up in the folder given with it (see folder.h);
// an absolute name stands for itself.

// Makes the folder the current directory: 0 or an error number, as
// ioErrorText() reads it.
int enterFolder(const std::filesystem::path& folder);
// Opens the folder to look names up in: 0 and its descriptor (-1 on Windows,
// where its path serves), or an error number.
int openFolder(const std::filesystem::path& folder, int& descriptor);
void closeFolder(int descriptor);

// An entry of a folder, links followed for its kind.
struct FolderEntry {
  enum class Kind { kFile, kFolder, kOther };
  std::string name;
  Kind kind = Kind::kOther;
  // Hidden by the system beyond its name (Windows' hidden and system
  // attributes; an entry that cannot be asked counts as hidden).
  bool markedHidden = false;
};
// The folder's entries but "." and "..", in the folder's order: 0 or an error
// number.
int readFolder(const Folder& folder, std::vector<FolderEntry>& entries);

// Gives `from` the name `to` but never replaces a file named `to` (EEXIST).
int renameNoReplace(const Folder& folder, const std::string& from, const std::string& to);
// Removes the name; the file's blocks are freed when nothing else holds it.
int removeFile(const Folder& folder, const std::string& name);
// What the symbolic link of that name points to, as written in the link;
// nothing when it is no link or cannot be read.
std::optional<std::string> linkTarget(const Folder& folder, const std::string& name);
// Whether the file is read-only to its user: the owner's write bit is off
// (the read-only attribute on Windows) or the user may not write it.
bool isReadOnly(const Folder& folder, const std::string& name, const FileStatus& status);
// Makes target hold exactly the bytes: they are written whole under a fresh
// name in target's folder (temporaryName(attempt), attempts 0 to 99; held by
// this process until the save is done, see removeAbandonedFile), flushed
// to the disk and then swapped in for target in one step, so a failure leaves
// the folder as it was. An existing target that is no plain file (a symbolic
// link included), that is read-only, or that is the file named neverWrite is
// refused, and so is whatever the swap finds in its place that is not the
// very file checked before writing, or no longer passes that check (it is
// swapped back); a name taken while the bytes were written is never
// replaced. A replaced file's permissions are kept. beforeExchange, when
// given, runs between the writing and the swap. 0 or an error number.
int replaceFile(const std::filesystem::path& target, const std::string& bytes,
                const std::string& neverWrite,
                const std::function<std::string(int attempt)>& temporaryName,
                const std::function<void()>& beforeExchange = {});
// Removes the file unless its writer still lives: replaceFile holds its
// temporary file (so that no other process can take it) until the bytes have
// the target's name. Anything but a regular file is left alone, and so is a
// symbolic link. 0, or an error number (EWOULDBLOCK or EBUSY when held).
int removeAbandonedFile(const std::filesystem::path& path);

// The user's folder for what programs keep between runs ($XDG_STATE_HOME or
// ~/.local/state on POSIX systems, %LOCALAPPDATA% on Windows).
std::filesystem::path userStateFolder();
// Opens the file for appending, creating it when missing: 0 and a descriptor,
// or an error number. Every write goes to the file's end, also when several
// processes append to it.
int openForAppending(const std::filesystem::path& file, int& descriptor);
// Writes all bytes at once (one call where the system allows): 0 or an error
// number.
int writeAll(int descriptor, std::string_view bytes);
// Waits until what was written through the descriptor is on the disk.
int syncToDisk(int descriptor);

// A lock a process holds on a file of its own for as long as it runs: the
// system lets it go when the process ends, however it ends. 0 and the
// descriptor that holds it (the file is created when missing), or an error
// number.
int holdLock(const std::filesystem::path& file, int& descriptor);
// Whether a live process holds the lock on the file; a missing file is held
// by nobody. Every process, this one included, counts.
bool lockIsHeld(const std::filesystem::path& file);

// The statuses of what a name leads to, link by link, without following any:
// the name itself first, then every link its chain passes through and the
// file at its end, at most `longest` steps. Relative link targets count from
// the folder the link is in. A chain that breaks or loops ends early.
std::vector<FileStatus> linkChain(const Folder& folder, const std::string& name,
                                  std::size_t longest);

// --- reading files ---

// The error a file that is no regular file (a FIFO, socket or device) is
// refused with.
extern const int kNotARegularFile;
// Opens the file for reading without ever waiting (on Windows others may
// read it meanwhile, not write it). A descriptor, or -1 with errorNumber.
// Without followLinks a name that is a symbolic link fails with ELOOP.
int openForReading(const Folder& folder, const std::string& name, bool followLinks,
                   int& errorNumber);
void closeDescriptor(int descriptor);
// Makes sure that no other open file has the opened file open for writing,
// and that none opens it for writing while the descriptor is open (on Linux
// a read lease, under which an open for writing waits until the descriptor
// is closed; on Windows the descriptor's own share mode does it). 0 when it
// holds; EAGAIN when the file is open for writing elsewhere; any other error
// when the system cannot promise it (a file of another user, a network file
// system): then nothing holds.
int keepWritersOut(int descriptor);
// Reads up to count bytes at the offset: the number read, 0 at the end, -1
// with errno on failure.
long long readAt(int descriptor, char* into, std::size_t count, std::size_t offset);
bool isRegularFile(int descriptor, const FileStatus& status);
bool isFolder(const FileStatus& status);
// The status of the opened file behind a descriptor, or the named file's
// (links followed or not); false when it cannot be had.
bool statusOfDescriptor(int descriptor, FileStatus& status);
bool statusOfName(const Folder& folder, const std::string& name, bool followLinks,
                  FileStatus& status);
// Whether a status is that of a symbolic link (statusOfName without following).
bool isLinkStatus(const FileStatus& status);
// The status of the folder itself; false when it cannot be had.
bool statusOfFolder(const Folder& folder, FileStatus& status);
// The time now on the clock that FileStatus's times come from.
std::int64_t fileClockNowNs();

// How many processors this process may run on (its affinity, as taskset or
// a job object sets it), at least 1.
unsigned usableProcessors();

// --- deleting a file through a handle (Windows) ---
// Opens the name itself (a symbolic link as the link) for reading and for
// deletion, letting others read it but not write, rename or delete it
// meanwhile: 0 and a descriptor, EBUSY when another program has it open in a
// way that conflicts (for writing, say), or another error number. ENOSYS on
// POSIX systems, whose deletions go by rename.
int openForDeletion(const Folder& folder, const std::string& name, int& descriptor);
// Marks the opened file to be deleted when its descriptor is closed: 0 or an
// error number (ENOSYS on POSIX systems).
int deleteWhenClosed(int descriptor);

// --- processes ---

long processId();
// Whether a process of that number runs now (ours included).
bool processRuns(long process);

}  // namespace platform
}  // namespace toolkit

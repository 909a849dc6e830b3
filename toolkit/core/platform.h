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
  std::uint32_t mode = 0;   // type and permission bits (on Windows: the attributes)
  std::uint32_t owner = 0;  // the owning user (0 on Windows)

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

// --- volumes ---
// driveLabel() and driveNetworkPath() ask the drive itself, and deviceLabel()
// follows links that may lead onto a mount: a volume whose server is gone, or
// whose file system's daemon is stopped, holds up whoever asks it, so
// mountedVolumes() asks these on threads of their own.

// A drive letter of Windows with what its selector entry shows; POSIX
// systems have none (their volumes are mounts).
struct Drive {
  enum class Kind { kRemovable, kFixed, kNetwork, kCdRom, kRam, kUnknown };
  char letter = 'C';
  Kind kind = Kind::kUnknown;
  std::string label;        // the volume's label, when it has one
  std::string networkPath;  // for a network drive, the share it is connected to
};
// The drives there are, in letter order, each with its kind; no label and
// no share yet. Answers at once.
std::vector<Drive> drives();
// The label of the drive's volume, and a network drive's share: empty when
// it has none. Each asks the drive and waits as long as the drive does (a
// CD drive spinning up, a share whose server is gone).
std::string driveLabel(char letter);
std::string driveNetworkPath(char letter);

// The text of Linux's table of mounts (/proc/self/mountinfo), which asks no
// mounted file system; empty when it cannot be read, and on Windows.
std::string mountTableText();
// The label the system keeps for the device a volume was mounted from (the
// links of /dev/disk/by-label): empty when it has none or the source is no
// device file.
std::string deviceLabel(const std::string& source);

// --- the program's start ---

// The program's arguments after its name, as name bytes: argv's own on
// POSIX systems; on Windows those of the wide command line, since argv holds
// the ANSI code page's bytes, which spell few names.
std::vector<std::string> programArguments(int argc, char** argv);

// --- folders and files ---
// Every name below is looked up in the folder given with it (see folder.h);
// an absolute name stands for itself.

// Makes the folder the current directory: 0 or an error number, as
// ioErrorText() reads it. On Windows a folder too long for the current
// directory becomes the program's current folder only (see currentFolder).
[[nodiscard]] int enterFolder(const std::filesystem::path& folder);
// The folder the program is in: the current directory, or on Windows the
// folder last entered when it was too long for one. Empty when unknown.
std::filesystem::path currentFolder();
// Opens the folder to look names up in: 0 and its descriptor (-1 on Windows,
// where its path serves), or an error number.
[[nodiscard]] int openFolder(const std::filesystem::path& folder, int& descriptor);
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
[[nodiscard]] int readFolder(const Folder& folder, std::vector<FolderEntry>& entries);

// Gives `from` the name `to` but never replaces a file named `to` (EEXIST).
// Where the file system cannot rename so in one step (FUSE volumes, some
// network ones), the file takes the new name by a hard link and then loses
// the old one (rename_by_link.h); without hard links there it fails.
[[nodiscard]] int renameNoReplace(const Folder& folder, const std::string& from,
                                  const std::string& to);
// The same for a name the program made for itself, unguessable and never
// used before (a file set aside, say): where the file system cannot rename
// without replacing and has no hard links either (FUSE FAT drivers), a look
// that nothing holds the name then serves, as nobody else makes it.
[[nodiscard]] int renameToFreshName(const Folder& folder, const std::string& from,
                                    const std::string& to);
// Removes the name; the file's blocks are freed when nothing else holds it.
[[nodiscard]] int removeFile(const Folder& folder, const std::string& name);
// What renaming files within the folder would fail with, as far as it can
// be told without renaming one: the folder's own refusal (it may not be
// written), and whether it refuses files of other users (a sticky folder
// that is not the user's). Never a refusal on Windows, whose deletions
// rename nothing.
struct RenameRefusal {
  int folderError = 0;
  bool othersFilesRefused = false;
  // The error renaming a file of that status would fail with: 0 when none
  // is foreseen.
  int of(const FileStatus& file) const;
};
RenameRefusal renameRefusal(const Folder& folder);
// Lets writers in again after keepWritersOut(): the lease goes.
void letWritersIn(int descriptor);
// The most files the process may hold open at once, raised to what the
// system allows first; 0 where files are not to be held open for later.
std::size_t openFilesAllowed();
// What the symbolic link of that name points to, as written in the link;
// nothing when it is no link or cannot be read.
std::optional<std::string> linkTarget(const Folder& folder, const std::string& name);
// Whether the file is read-only to its user: the owner's write bit is off
// (the read-only attribute on Windows) or the user may not write it.
bool isReadOnly(const Folder& folder, const std::string& name, const FileStatus& status);

// --- giving files names ---

// Opens the name itself (a symbolic link as the link) only to tell which file
// it is; others may go on using, renaming and deleting it. While the
// descriptor is open the file cannot be freed and its number given to
// another, so a file found with the same status later is this very file. 0
// and a descriptor (see statusOfDescriptor, closeDescriptor), or an error
// number.
[[nodiscard]] int holdName(const Folder& folder, const std::string& name, int& descriptor);
// Gives the file held by the descriptor (holdName) the name as well, never
// replacing a file that has it (EEXIST); a symbolic link is linked itself.
// EPERM or another error where the file system has no hard links; ENOSYS on
// Windows, whose renames never replace unless asked to.
[[nodiscard]] int linkHeldFile(int descriptor, const Folder& folder, const std::string& name);
// Gives `from` the name `to`, replacing whatever has it: only for a fresh
// private name of the caller's own, which nobody else uses.
[[nodiscard]] int renameOverPrivateName(const Folder& folder, const std::string& from,
                                        const std::string& to);

// Creates a fresh file in the folder under a name of temporaryName's
// (attempts 0 to 99), open for writing and held by this process until the
// descriptor is closed: removeAbandonedFile leaves it alone meanwhile. 0 with
// its name and descriptor, or an error number.
[[nodiscard]] int createHeldFile(const Folder& folder,
                                 const std::function<std::string(int attempt)>& temporaryName,
                                 std::string& name, int& descriptor);
// Gives the open file the permission bits of the file of that status, as far
// as the system lets it. Nothing on Windows, where swapIn gives the
// replacement the replaced file's attributes.
void keepPermissions(int descriptor, const FileStatus& of);
// Lets a held file be renamed: Windows renames no file held open so, and the
// descriptor is closed there (-1 then); elsewhere the hold lasts until it is
// closed. 0, or an error number when what was written may not have reached
// the file.
[[nodiscard]] int letGoForRenaming(int& descriptor);
// Gives the file named `replacement` the name `target` in one step, in place
// of the file that has it. That file then has the name left in `displaced`:
// `replacement` on POSIX systems, where the two names swap
// (RENAME_EXCHANGE); on Windows a fresh name of freshName's (attempts 100 to
// 199), where ReplaceFileW moves it there and the replacement takes over its
// attributes. 0, or an error number with the names as they were: ENOENT when
// nothing has the name `target`, EINVAL or ENOSYS where the file system
// cannot swap in one step.
[[nodiscard]] int swapIn(const Folder& folder, const std::string& replacement,
                         const std::string& target,
                         const std::function<std::string(int attempt)>& freshName,
                         std::string& displaced);
// Undoes swapIn: the file named `displaced` gets the name `target` back, and
// the file that has it now the name left in `replaced`: `displaced` on POSIX
// systems (one swap), a fresh name of freshName's (attempts 200 to 299) on
// Windows, where it moves there first and nothing is ever replaced. 0 or an
// error number.
[[nodiscard]] int swapBack(const Folder& folder, const std::string& target,
                           const std::string& displaced,
                           const std::function<std::string(int attempt)>& freshName,
                           std::string& replaced);
// Removes the file unless its writer still lives: createHeldFile's file is
// held (so that no other process can take it) until its descriptor is
// closed. Anything but a regular file is left alone, and so is a symbolic
// link. 0, or an error number (EWOULDBLOCK or EBUSY when held).
[[nodiscard]] int removeAbandonedFile(const std::filesystem::path& path);

// The user's folder for what programs keep between runs ($XDG_STATE_HOME or
// ~/.local/state on POSIX systems, %LOCALAPPDATA% on Windows).
std::filesystem::path userStateFolder();
// Opens the file for appending, creating it when missing: 0 and a descriptor,
// or an error number. Every write goes to the file's end, also when several
// processes append to it. Only a regular file of the user's own is opened:
// a symbolic link fails with ELOOP, a FIFO or device with kNotARegularFile,
// another user's file with EPERM, and none of them waits.
[[nodiscard]] int openForAppending(const std::filesystem::path& file, int& descriptor);
// Opens such a file (the same refusals) for reading: 0 and a descriptor, or
// an error number.
[[nodiscard]] int openOwnFileForReading(const std::filesystem::path& file, int& descriptor);
// Writes all bytes at once (one call where the system allows): 0 or an error
// number.
[[nodiscard]] int writeAll(int descriptor, std::string_view bytes);
// Waits until what was written through the descriptor is on the disk: 0 or
// an error number.
[[nodiscard]] int syncToDisk(int descriptor);
// Waits until the folder's entries (names created or removed in it) are on
// the disk: 0 or an error number (0 where the system keeps them safe itself).
[[nodiscard]] int syncFolder(const std::filesystem::path& folder);

// A lock a process holds on a file of its own for as long as it runs: the
// system lets it go when the process ends, however it ends. 0 and the
// descriptor that holds it (the file is created when missing; the refusals
// of openForAppending), or an error number.
[[nodiscard]] int holdLock(const std::filesystem::path& file, int& descriptor);
// Whether a live process holds the lock on the file. Every process, this one
// included, counts. kUnknown when the file cannot be asked (not a regular
// file of the user's own, say).
enum class LockState { kMissing, kHeld, kFree, kUnknown };
LockState lockState(const std::filesystem::path& file);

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
// read it meanwhile, not write it; with othersMayWrite a file that another
// program has open for writing is opened all the same, letting it go on
// writing). A descriptor, or -1 with errorNumber. Without followLinks a name
// that is a symbolic link fails with ELOOP.
[[nodiscard]] int openForReading(const Folder& folder, const std::string& name, bool followLinks,
                                 int& errorNumber, bool othersMayWrite = false);
void closeDescriptor(int descriptor);
// Makes sure that no other open file has the opened file open for writing,
// and that none opens it for writing while the descriptor is open (on Linux
// a read lease, under which an open for writing waits until the descriptor
// is closed; on Windows a deletion's own handle does it, see
// openForDeletion). 0 when it holds; EAGAIN when the file is open for writing
// elsewhere; any other error when the system cannot promise it (a file of
// another user, a file system without leases): then nothing holds, and
// nobody can know that no program writes the file.
[[nodiscard]] int keepWritersOut(int descriptor);
// Whether what keepWritersOut() made sure of holds still: no program has
// begun to open the file for writing since (on Linux one that did waits for
// the lease, which it has asked to break).
bool writersStillOut(int descriptor);
// Reads up to count bytes at the offset: the number read, 0 at the end, -1
// with errno on failure.
[[nodiscard]] long long readAt(int descriptor, char* into, std::size_t count, std::size_t offset);
bool isRegularFile(int descriptor, const FileStatus& status);
bool isFolder(const FileStatus& status);
// The status of the opened file behind a descriptor, or the named file's
// (links followed or not); false when it cannot be had.
[[nodiscard]] bool statusOfDescriptor(int descriptor, FileStatus& status);
[[nodiscard]] bool statusOfName(const Folder& folder, const std::string& name, bool followLinks,
                                FileStatus& status);
// Whether a status is that of a symbolic link (statusOfName without following).
bool isLinkStatus(const FileStatus& status);
// The status of the folder itself; false when it cannot be had.
[[nodiscard]] bool statusOfFolder(const Folder& folder, FileStatus& status);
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
[[nodiscard]] int openForDeletion(const Folder& folder, const std::string& name, int& descriptor);
// Marks the opened file to be deleted when its descriptor is closed: 0 or an
// error number (ENOSYS on POSIX systems).
[[nodiscard]] int deleteWhenClosed(int descriptor);

// --- processes ---

long processId();
// Whether a process of that number runs now (ours included).
bool processRuns(long process);

}  // namespace platform
}  // namespace toolkit

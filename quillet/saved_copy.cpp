/*
 * Builds the names of saved copies and writes a view's text under such a name. saveCopy() refuses
 * a name that is not a plain file name, then hands the text with CR LF breaks to writeCopy(),
 * which has one form for Windows and one for POSIX systems. Both forms check an existing target
 * before emptying it, and the failures they detect leave through throwCannotWrite() as
 * toolkit::Error.
 */
#include "saved_copy.h"

#include <cerrno>

#include "error.h"

#ifdef _WIN32
#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace quillet {

std::string viewedFileCopyName(std::string_view expression) {
  return std::string(expression) + " - z pliku.txt";
}

std::string folderWideCopyName(std::string_view listedName, std::string_view expression) {
  return std::string(listedName) + " - " + std::string(expression) + ".txt";
}

namespace {

#ifdef _WIN32
// Compares only what stands before the first dot, without trailing spaces and in capitals: "con
// .txt" becomes "CON" and is a device, while "COM10" has five characters and is not.
bool isDeviceName(std::string_view name) {
  std::string base(name.substr(0, name.find('.')));
  while (!base.empty() && base.back() == ' ') base.pop_back();
  for (char& c : base) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  static constexpr std::array<std::string_view, 6> kFixed = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kFixed.begin(), kFixed.end(), base) != kFixed.end()) return true;
  return base.size() == 4 && (base.starts_with("COM") || base.starts_with("LPT")) &&
         base[3] >= '0' && base[3] <= '9';
}
#endif

[[noreturn]] void throwCannotWrite(const std::filesystem::path& target, int errorNumber) {
  throw toolkit::Error("Cannot create file \"" + target.string() + "\". " +
                       toolkit::systemErrorDescription(errorNumber));
}

#ifndef _WIN32
void writeCopy(const std::filesystem::path& target, const std::string& bytes,
               const std::string& neverWrite) {
  // A new file needs no checks; an existing one is looked at before it is
  // truncated, and a symbolic link is never followed.
  int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  const bool created = fd >= 0;
  if (!created && errno == EEXIST) {
    // O_NOFOLLOW makes the open fail on a symbolic link, and O_NONBLOCK keeps it from waiting for
    // a reader when the target is a FIFO.
    fd = ::open(target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  }
  if (fd < 0) throwCannotWrite(target, errno);
  // Closes the descriptor on every throw below.
  struct Closer {
    int fd;
    ~Closer() {
      if (fd >= 0) ::close(fd);
    }
  } closer{fd};

  if (!created) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) throwCannotWrite(target, errno);
    if (!S_ISREG(info.st_mode)) throwCannotWrite(target, EINVAL);
    // Read-only counts even for a user whom the system would let write.
    if ((info.st_mode & S_IWUSR) == 0) throwCannotWrite(target, EACCES);
    struct stat searched {};
    // Device and inode together identify the file itself, so another spelling of the path or a
    // hard link to it is refused too.
    if (!neverWrite.empty() && ::stat(neverWrite.c_str(), &searched) == 0 &&
        searched.st_dev == info.st_dev && searched.st_ino == info.st_ino) {
      throwCannotWrite(target, EPERM);
    }
    // Emptied only after every check has passed, so a refused file keeps its contents.
    if (::ftruncate(fd, 0) != 0) throwCannotWrite(target, errno);
  }

  // One write may take fewer bytes than asked: if 4 of 10 are taken, the next call offers the
  // remaining 6.
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR) continue;
      throwCannotWrite(target, errno);
    }
    written += static_cast<std::size_t>(done);
  }
  // Disarmed first so that the descriptor is not closed twice; close() is called here because its
  // result can still report a failed write.
  closer.fd = -1;
  if (::close(fd) != 0) throwCannotWrite(target, errno);
}
#else
void writeCopy(const std::filesystem::path& target, const std::string& bytes,
               const std::string& neverWrite) {
  std::error_code error;
  // Looks at a link itself, not at what it points to, so a link fails the regular-file test.
  const auto status = std::filesystem::symlink_status(target, error);
  if (std::filesystem::exists(status)) {
    if (!std::filesystem::is_regular_file(status)) throwCannotWrite(target, EINVAL);
    if ((status.permissions() & std::filesystem::perms::owner_write) ==
        std::filesystem::perms::none) {
      throwCannotWrite(target, EACCES);
    }
    if (!neverWrite.empty() && std::filesystem::equivalent(target, neverWrite, error)) {
      throwCannotWrite(target, EPERM);
    }
  }
  std::ofstream out(target, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream remembers a failed open, write or close, so one test after closing covers all
  // three.
  if (!out) throwCannotWrite(target, EIO);
}
#endif

}  // namespace

bool isPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
#ifdef _WIN32
  if (isDeviceName(name)) return false;
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 32) return false;
    if (std::string_view("<>:\"/\\|?*").find(c) != std::string_view::npos) return false;
  }
  return true;
#else
  // The length is given because the set contains a NUL, at which a plain literal would end.
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
#endif
}

void saveCopy(const TextView& view, const std::filesystem::path& folder, const std::string& name,
              const std::string& neverWrite) {
  const std::filesystem::path target = folder / name;
  // Must come before the write: joining an absolute name to a folder would drop the folder. The
  // target is built earlier only so that the error can name it.
  if (!isPlainFileName(name)) throwCannotWrite(target, EINVAL);
  writeCopy(target, view.withCrLfBreaks(), neverWrite);
}

}  // namespace quillet

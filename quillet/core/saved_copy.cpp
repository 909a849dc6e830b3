#include "quillet/core/saved_copy.h"

#include <cerrno>
#include <cstdio>
#include <random>

#include "toolkit/core/error.h"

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

// The hidden name a copy is written under until it is whole. Quillet never
// lists hidden files, so one left behind by a crash stays out of the way.
std::string temporaryName(int attempt) {
  static std::mt19937 random{std::random_device{}()};
  char name[48];
  std::snprintf(name, sizeof name, ".quillet-%08x-%d.tmp", static_cast<unsigned>(random()),
                attempt);
  return name;
}

#ifndef _WIN32
struct ExistingCopy {
  bool exists = false;
  mode_t mode = 0;
};

// An existing file of the copy's name is replaced only when it is a plain
// file that may be written (a symbolic link is never followed, a read-only
// file is refused even when the system would let its user write it) and is
// not the file being searched.
ExistingCopy checkExistingCopy(const std::filesystem::path& target, const std::string& neverWrite) {
  struct stat info {};
  if (::lstat(target.c_str(), &info) != 0) {
    if (errno == ENOENT) return {};
    throwCannotWrite(target, errno);
  }
  if (S_ISLNK(info.st_mode)) throwCannotWrite(target, ELOOP);
  if (!S_ISREG(info.st_mode)) throwCannotWrite(target, EINVAL);
  if ((info.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0) {
    throwCannotWrite(target, EACCES);
  }
  struct stat searched {};
  if (!neverWrite.empty() && ::stat(neverWrite.c_str(), &searched) == 0 &&
      searched.st_dev == info.st_dev && searched.st_ino == info.st_ino) {
    throwCannotWrite(target, EPERM);
  }
  return {true, info.st_mode};
}

// The copy is written whole to a new file beside the old one, flushed to the
// disk and only then renamed over the old name: a failure at any step leaves
// the folder as it was, and a file the old name was a hard link of is never
// written.
void writeCopy(const std::filesystem::path& target, const std::string& bytes,
               const std::string& neverWrite) {
  const ExistingCopy existing = checkExistingCopy(target, neverWrite);
  std::filesystem::path temporary;
  int fd = -1;
  for (int attempt = 0; fd < 0; ++attempt) {
    temporary = target.parent_path() / temporaryName(attempt);
    fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && (errno != EEXIST || attempt == 99)) throwCannotWrite(target, errno);
  }
  const auto fail = [&](int errorNumber) {
    if (fd >= 0) ::close(fd);
    ::unlink(temporary.c_str());
    throwCannotWrite(target, errorNumber);
  };
  for (std::size_t written = 0; written < bytes.size();) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    written += static_cast<std::size_t>(done);
  }
  // The copy keeps the permissions its user gave the one it replaces.
  if (existing.exists) ::fchmod(fd, existing.mode & 07777);
  if (::fsync(fd) != 0) fail(errno);
  const int closed = ::close(fd);
  fd = -1;
  if (closed != 0) fail(errno);
  if (::rename(temporary.c_str(), target.c_str()) != 0) fail(errno);
}
#else
void writeCopy(const std::filesystem::path& target, const std::string& bytes,
               const std::string& neverWrite) {
  std::error_code error;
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
  std::filesystem::path temporary;
  for (int attempt = 0; temporary.empty() || std::filesystem::exists(temporary); ++attempt) {
    if (attempt == 100) throwCannotWrite(target, EEXIST);
    temporary = target.parent_path() / temporaryName(attempt);
  }
  std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (out) std::filesystem::rename(temporary, target, error);
  if (!out || error) {
    std::filesystem::remove(temporary, error);
    throwCannotWrite(target, EIO);
  }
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
  return name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
#endif
}

void saveCopy(const TextView& view, const std::filesystem::path& folder, const std::string& name,
              const std::string& neverWrite) {
  const std::filesystem::path target = folder / name;
  if (!isPlainFileName(name)) throwCannotWrite(target, EINVAL);
  writeCopy(target, view.withCrLfBreaks(), neverWrite);
}

}  // namespace quillet

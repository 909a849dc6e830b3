/*
 * Loads a file as one string of raw bytes and refuses it once it holds more than kTextViewCapacity
 * bytes. Each of the two platform variants of readWholeFile turns a failure into one of the throw
 * helpers, which hold the wording of the errors. The byte count is checked during or after reading
 * as well, because a size asked for beforehand may no longer be true.
 */
#include "whole_file.h"

#include <cerrno>
#include <filesystem>

#include "error.h"

#ifdef _WIN32
#include <cstdio>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace toolkit {

std::string fullPathForMessages(const std::string& name) {
  std::error_code error;
  const std::filesystem::path path(name);
  if (path.is_absolute()) return name;
  auto current = std::filesystem::current_path(error);
  // Without a current directory to put in front, the message shows the name as it was given.
  if (error) return name;
  return (current / path).string();
}

void throwCannotOpenFile(const std::string& name, int errorNumber) {
  throw Error("Cannot open file \"" + fullPathForMessages(name) + "\". " +
              systemErrorDescription(errorNumber));
}

void throwTextTooLarge() { throw Error("Text exceeds memo capacity"); }

void throwReadError() { throw Error("Stream read error"); }

#ifndef _WIN32
std::string readWholeFile(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) throwCannotOpenFile(name, errno);

  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};

  struct stat info {};
  if (::fstat(fd, &info) != 0) throwCannotOpenFile(name, errno);
  // Opening a folder for reading succeeds here, so it is turned away by hand as a file that cannot
  // be opened; otherwise it would surface later as a read error.
  if (S_ISDIR(info.st_mode)) throwCannotOpenFile(name, EISDIR);
  if (static_cast<unsigned long long>(info.st_size) > kTextViewCapacity) {
    throwTextTooLarge();
  }

  // The size is a hint only: the file may grow or shrink while it is read.
  std::string bytes(static_cast<std::size_t>(info.st_size) + 1, '\0');
  // The spare byte leaves room for the read that finds the end: a file of 10 bytes gets a buffer
  // of 11, so the second read returns 0 without the buffer growing.
  std::size_t filled = 0;
  for (;;) {
    // A full buffer must grow before the next read, since a read of no bytes returns 0 and would
    // pass for the end of the file.
    if (filled == bytes.size()) {
      if (bytes.size() > kTextViewCapacity) throwTextTooLarge();
      bytes.resize(bytes.size() * 2);
    }
    const ssize_t got = ::read(fd, bytes.data() + filled, bytes.size() - filled);
    if (got < 0) {
      if (errno == EINTR) continue;
      throwReadError();
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
  }
  if (filled > kTextViewCapacity) throwTextTooLarge();
  bytes.resize(filled);
  return bytes;
}
#else
std::string readWholeFile(const std::string& name) {
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (!file) throwCannotOpenFile(name, errno);
  std::string bytes;
  char buffer[1 << 16];
  std::size_t got;
  while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
    if (bytes.size() > kTextViewCapacity) {
      std::fclose(file);
      throwTextTooLarge();
    }
  }
  // The error flag has to be read before fclose(), which ends the life of the stream.
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throwReadError();
  return bytes;
}
#endif

}  // namespace toolkit

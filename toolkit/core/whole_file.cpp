/*
 * Loads a whole regular file into memory and turns each way that can fail into one of three error
 * texts. A WholeFile owns one descriptor: open() or adopt() fills it along with the status taken
 * at that moment, read() relies on both, and close() or the destructor gives it up. Failures
 * travel as ReadFailure codes and become exceptions only in throwReadFailure. The readWholeFile
 * functions run that sequence from start to end and return the bytes as a string.
 */
#include "toolkit/core/whole_file.h"

#include <algorithm>
#include <climits>
#include <filesystem>
#include <utility>

#include "toolkit/core/error.h"
#include "toolkit/core/system/files.h"
#include "toolkit/core/system/paths.h"

namespace toolkit {

void throwCannotOpenFile(const Folder& folder, const std::string& name, SystemError error) {
  throw Error("Cannot open file \"" + folder.fullPath(name) + "\". " +
              systemErrorDescription(error));
}

void throwTextTooLarge() { throw Error("Text exceeds memo capacity"); }

void throwReadError() { throw Error("Stream read error"); }

// The first two cases need no break because the functions they call never return. kNone ends as a
// read error too, since this function must not return either.
void throwReadFailure(const Folder& folder, const std::string& name, const ReadFailure& failure) {
  switch (failure.kind) {
    case ReadFailure::Kind::kCannotOpen:
      throwCannotOpenFile(folder, name, failure.systemError);
    case ReadFailure::Kind::kTooLarge:
      throwTextTooLarge();
    case ReadFailure::Kind::kReadError:
    case ReadFailure::Kind::kNone:
      break;
  }
  throwReadError();
}

// The source is left with -1, so its destructor does not close the descriptor that now belongs
// here.
WholeFile::WholeFile(WholeFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)),
      status_(other.status_),
      nameIsLink_(other.nameIsLink_) {}

WholeFile& WholeFile::operator=(WholeFile&& other) noexcept {
  if (this != &other) {
    // Releases the file held so far, which would otherwise leak; the self-check above keeps an
    // object from closing its own descriptor.
    close();
    descriptor_ = std::exchange(other.descriptor_, -1);
    status_ = other.status_;
    nameIsLink_ = other.nameIsLink_;
  }
  return *this;
}

void WholeFile::close() {
  if (descriptor_ < 0) return;
  platform::closeDescriptor(descriptor_);
  descriptor_ = -1;
}

SystemError WholeFile::adopt(int descriptor) {
  close();
  nameIsLink_ = false;
  descriptor_ = descriptor;
  if (platform::statusOfDescriptor(descriptor_, status_)) return {};
  // Fetched before close(), whose own system call could replace the last error.
  const SystemError error = SystemError::lastOr(SystemError::Kind::kIo);
  close();
  return error;
}

ReadFailure WholeFile::open(const Folder& folder, const std::string& name, Links links,
                            Writers writers) {
  close();
  const auto cannotOpen = [](SystemError error) {
    return ReadFailure{ReadFailure::Kind::kCannotOpen, error};
  };
  nameIsLink_ = false;
  const bool othersMayWrite = writers == Writers::kMayGoOn;
  int fd = -1;
  SystemError error =
      platform::openForReading(folder, name, links == Links::kFollow, fd, othersMayWrite);
  if (error.is(SystemError::Kind::kLink) && links == Links::kNoteLink) {
    // The name is a symbolic link (or a loop of them, which fails again).
    nameIsLink_ = true;
    error = platform::openForReading(folder, name, true, fd, othersMayWrite);
  }
  if (error) return cannotOpen(error);
  // Stored before the checks below, so that close() releases it when one of them fails.
  descriptor_ = fd;
  if (!platform::statusOfDescriptor(fd, status_)) {
    const SystemError statusError = SystemError::lastOr(SystemError::Kind::kIo);
    close();
    return cannotOpen(statusError);
  }
  if (!platform::isRegularFile(fd, status_)) {
    const bool isFolder = platform::isFolder(status_);
    close();
    return cannotOpen(isFolder ? SystemError::of(SystemError::Kind::kIsAFolder)
                               : platform::notARegularFile());
  }
  return {};
}

ReadFailure WholeFile::read(ReadBuffer& buffer, std::size_t& size) const {
  constexpr ReadFailure kTooLarge{ReadFailure::Kind::kTooLarge};
  size = 0;
  if (status_.size > kTextViewCapacity) return kTooLarge;
  // The size is a hint only: the file may change while it is read. Two spare
  // bytes: one lets a read notice that the file grew, one stays free after
  // the bytes for whoever reads them.
  std::size_t capacity = static_cast<std::size_t>(status_.size) + 2;
  // A 10-byte file gets room for 12 and the first read asks for 11. Ten bytes back end the loop;
  // 11 mean the file grew, and the room doubles to 24 with those 11 kept.
  char* bytes = buffer.room(capacity, 0);
  for (;;) {
    if (size + 1 >= capacity) {
      if (size > kTextViewCapacity) return kTooLarge;
      capacity *= 2;
      bytes = buffer.room(capacity, size);
    }
    std::size_t got = 0;
    if (platform::readAt(descriptor_, bytes + size, capacity - 1 - size, size, got)) {
      return ReadFailure{ReadFailure::Kind::kReadError};
    }
    if (got == 0) break;
    size += got;
    // Exactly the size it had when opened, with room to spare: that was its
    // end, and one more read would only return nothing.
    if (size == status_.size) break;
  }
  // The check inside the loop runs only when the room is full. A 200 MiB file that grew to 300 MiB
  // ends within its doubled room and is caught only here.
  if (size > kTextViewCapacity) return kTooLarge;
  return {};
}

std::string readWholeFile(const Folder& folder, const std::string& name) {
  struct IntoString : ReadBuffer {
    std::string bytes;
    char* room(std::size_t capacity, std::size_t /*keep*/) override {
      // resize() preserves the bytes already read, so the keep count is not needed.
      bytes.resize(capacity);
      return bytes.data();
    }
  } into;
  WholeFile file;
  ReadFailure failure = file.open(folder, name);
  std::size_t size = 0;
  if (!failure) failure = file.read(into, size);
  if (failure) throwReadFailure(folder, name, failure);
  // Cuts off the spare room, as the string is still as long as the last capacity asked for.
  into.bytes.resize(size);
  return std::move(into.bytes);
}

std::string readWholeFile(const std::filesystem::path& path) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(path, error);
  // If no absolute path can be formed, the path is tried as given.
  return readWholeFile(Folder(), platform::bytesOf(error ? path : absolute));
}

}  // namespace toolkit

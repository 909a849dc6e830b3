#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/core/folder.h"

namespace toolkit {

// The most text one text view holds: loading a larger file fails with
// "Text exceeds memo capacity".
inline constexpr std::size_t kTextViewCapacity = std::size_t{256} << 20;  // 256 MiB

// Reads the whole file of that name in the folder as bytes. Throws
// toolkit::Error with
//   "Cannot open file "<full path>". <system description>"
// when it cannot be opened or is no regular file (see WholeFile::open), "Text
// exceeds memo capacity" when it holds more than kTextViewCapacity bytes and
// "Stream read error" when reading fails.
std::string readWholeFile(const Folder& folder, const std::string& name);
// The same for a file named by its path (a relative one is made absolute
// first).
std::string readWholeFile(const std::filesystem::path& path);

// Why a whole file could not be read. Kept as a code so that the error text can
// be built later, on the thread that reports it.
struct ReadFailure {
  enum class Kind { kNone, kCannotOpen, kTooLarge, kReadError };
  Kind kind = Kind::kNone;
  SystemError systemError{};  // for kCannotOpen

  explicit operator bool() const { return kind != Kind::kNone; }
};

// Throws the toolkit::Error that readWholeFile throws for the failure.
[[noreturn]] void throwReadFailure(const Folder& folder, const std::string& name,
                                   const ReadFailure& failure);

// Where WholeFile::read puts the bytes: it asks for room as it goes.
class ReadBuffer {
 public:
  virtual ~ReadBuffer() = default;
  // At least `capacity` bytes of room, the first `keep` of them as they were.
  virtual char* room(std::size_t capacity, std::size_t keep) = 0;
};

// The one way both programs read a listed file: one open that never waits (a
// FIFO opened by nobody, a device), one check that what was opened is a
// regular file, and one read loop.
class WholeFile {
 public:
  WholeFile() = default;
  ~WholeFile() { close(); }
  WholeFile(WholeFile&& other) noexcept;
  WholeFile& operator=(WholeFile&& other) noexcept;
  WholeFile(const WholeFile&) = delete;
  WholeFile& operator=(const WholeFile&) = delete;

  // With kNoteLink, nameIsLink() tells afterwards whether the name itself was
  // a symbolic link (the file it leads to is opened either way); that costs a
  // second open for links only.
  enum class Links { kFollow, kNoteLink };

  // Opens the file of that name in the folder for reading (on Windows others may read it
  // meanwhile, not write it). Anything but a regular file, also behind a link,
  // fails as kCannotOpen: a folder with the system's "is a directory" error, a
  // FIFO, socket or device with its "operation not supported" error. With
  // Writers::kMayGoOn a file another program has open for writing is opened
  // too (on Windows; elsewhere nothing keeps writers out of an open file).
  enum class Writers { kKeptOut, kMayGoOn };
  ReadFailure open(const Folder& folder, const std::string& name, Links links = Links::kFollow,
                   Writers writers = Writers::kKeptOut);
  // Takes over a descriptor opened otherwise (see platform::openForDeletion):
  // no error, or the error of asking its status (it is then closed).
  SystemError adopt(int descriptor);
  bool isOpen() const { return descriptor_ >= 0; }
  void close();

  // The opened file: its descriptor (on Windows a C runtime one), its status
  // as it was right after opening, and whether the name was a link.
  int descriptor() const { return descriptor_; }
  const FileStatus& status() const { return status_; }
  bool nameIsLink() const { return nameIsLink_; }

  // Reads the opened file from its start to its end, however far that is from
  // the size it had when opened, into the buffer; `size` becomes the number of
  // bytes read. More than kTextViewCapacity bytes fail as kTooLarge. The
  // buffer always keeps one spare byte after the bytes read.
  ReadFailure read(ReadBuffer& buffer, std::size_t& size) const;

 private:
  int descriptor_ = -1;
  FileStatus status_;
  bool nameIsLink_ = false;
};

// The failures of loading a file into a text view, with the texts every reader
// of whole files reports them by.
[[noreturn]] void throwCannotOpenFile(const Folder& folder, const std::string& name,
                                      SystemError error);
[[noreturn]] void throwTextTooLarge();
[[noreturn]] void throwReadError();

}  // namespace toolkit

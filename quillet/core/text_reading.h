#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/core/folder.h"
#include "toolkit/core/whole_file.h"

namespace quillet {

// How much one read asks for at most once a file is read whole.
inline constexpr std::size_t kReadPiece = std::size_t{128} << 10;
// How much of a file one read brings in while it is only looked at: a piece
// that is still in the processor's cache when the look runs over it.
inline constexpr std::size_t kLookPiece = std::size_t{1} << 20;

// A file's bytes as read, its line breaks as the file holds them.
struct ReadText {
  std::string bytes;
  // The file as it was opened, and the file clock's time before that.
  toolkit::FileStatus status;
  std::int64_t readFromNs = 0;
  // Each line break already made one LF, as a view stores them.
  bool breaksMade = false;
};

// Reads the whole file of that name in the folder (an absolute name stands
// for itself), opened as toolkit::WholeFile opens a listed file, in pieces of
// kReadPiece, into `text.bytes`, whose bytes are room to read into: every
// byte is written once, and room is filled before the file is read over it
// only where the bytes held before end. A failure is returned, not thrown,
// so that any thread may read; `text` then holds no file.
toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text);

// A look at a file's bytes as they are read: whether they may hold what is
// searched for.
class PieceLook {
 public:
  virtual ~PieceLook() = default;
  // How many bytes before each piece are looked at again with it: what is
  // searched for may begin there. Any number, also more than a piece.
  virtual std::size_t overlap() const = 0;
  virtual bool mayHold(std::string_view bytes) const = 0;
  // Whether a file of this size (as opened) that may hold it is read whole
  // now; asked once, at the first piece that may.
  virtual bool keepWhole(std::uint64_t size) = 0;
  // Where a file kept whole goes instead of the pieces' room, if the look
  // has a room for it: the look gets the pieces' room in exchange.
  virtual std::string* roomForWhole() { return nullptr; }
};

// What readIfItMayHold found.
enum class Looked {
  kNothing,  // no piece may hold it; `text.bytes` is room, no file
  kKept,     // `text.bytes` holds the whole file, as readText reads it
  kNotKept,  // a piece may hold it, but the file was not to be read whole now
};

// Reads the file as readText does, but a piece of at most `piece` bytes at a
// time into the same room, each shown to the look with the overlap before
// it while it is in the cache, until one may hold what is looked for; only
// then is the file read whole, from its start (again, where pieces were
// passed over). Empty files hold nothing. The failures are readText's.
toolkit::ReadFailure readIfItMayHold(const toolkit::Folder& folder, const std::string& name,
                                     PieceLook& look, ReadText& text, Looked& looked,
                                     std::size_t piece = kLookPiece);

}  // namespace quillet

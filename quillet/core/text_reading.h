#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "toolkit/core/folder.h"
#include "toolkit/core/whole_file.h"

namespace quillet {

// How much one read asks for: a piece small enough to stay in the
// processor's cache while it is read, made over and looked at.
inline constexpr std::size_t kReadPiece = std::size_t{128} << 10;

// A file's text as read: its bytes with every line break made one LF, as a
// view holds them.
struct ReadText {
  std::string bytes;
  // The file as it was opened, and the file clock's time before that.
  toolkit::FileStatus status;
  std::int64_t readFromNs = 0;
};

// Looks at a text while it is read, each piece while it is still in the
// cache.
class PieceWatcher {
 public:
  virtual ~PieceWatcher() = default;
  // The text so far, grown by a piece that begins at pieceStart.
  virtual void grown(std::string_view text, std::size_t pieceStart) = 0;
  // The text is whole.
  virtual void ended(std::string_view text) = 0;
};

// Reads the whole file of that name in the folder (an absolute name stands
// for itself), opened as toolkit::WholeFile opens a listed file, in pieces of
// kReadPiece: each piece has its line breaks made LF and is appended to
// `text.bytes` (whose room is reused), then shown to the watcher, if any.
// Every byte is written once, and no buffer is filled before the file is
// read over it. A failure is returned, not thrown, so that any thread may
// read; `text` then holds no file.
toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text, PieceWatcher* watcher = nullptr);

}  // namespace quillet

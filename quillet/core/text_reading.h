#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "toolkit/core/folder.h"
#include "toolkit/core/whole_file.h"

namespace quillet {

// How much one read asks for at most.
inline constexpr std::size_t kReadPiece = std::size_t{128} << 10;

// A file's bytes as read, its line breaks as the file holds them.
struct ReadText {
  std::string bytes;
  // The file as it was opened, and the file clock's time before that.
  toolkit::FileStatus status;
  std::int64_t readFromNs = 0;
};

// Reads the whole file of that name in the folder (an absolute name stands
// for itself), opened as toolkit::WholeFile opens a listed file, in pieces of
// kReadPiece, into `text.bytes`, whose bytes are room to read into: every
// byte is written once, and room is filled before the file is read over it
// only where the bytes held before end. A failure is returned, not thrown,
// so that any thread may read; `text` then holds no file.
toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text);

}  // namespace quillet

#include "quillet/core/text_reading.h"

#include <cerrno>
#include <memory>

#include "toolkit/core/line_breaks.h"
#include "toolkit/core/platform.h"

namespace quillet {

toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text, PieceWatcher* watcher) {
  using Failure = toolkit::ReadFailure;
  text.bytes.clear();
  text.readFromNs = toolkit::platform::fileClockNowNs();
  toolkit::WholeFile file;
  if (const Failure failure = file.open(folder, name)) return failure;
  text.status = file.status();
  const std::uint64_t expected = text.status.size;
  if (expected > toolkit::kTextViewCapacity) return Failure{Failure::Kind::kTooLarge};
  text.bytes.reserve(static_cast<std::size_t>(expected));
  // Each thread keeps its piece for good, with room before it for a CR that
  // ends the piece before: a CR LF may be split between two.
  thread_local const std::unique_ptr<char[]> buffer(new char[kReadPiece + 1]);
  char* const piece = buffer.get();
  std::size_t heldCr = 0;
  std::size_t size = 0;
  const auto grow = [&](std::size_t length) {
    const std::size_t pieceStart = text.bytes.size();
    text.bytes.append(piece, toolkit::unifyLineBreaks(piece, length));
    if (watcher) watcher->grown(text.bytes, pieceStart);
  };
  for (;;) {
    // The size is a hint only: the last piece asks for one byte more, so that
    // a file that kept its size ends with a short read, and one that grew
    // meanwhile is read on to its end.
    const std::size_t left = expected > size ? static_cast<std::size_t>(expected) - size : 0;
    const std::size_t wanted = left > 0 && left < kReadPiece ? left + 1 : kReadPiece;
    const long long got =
        toolkit::platform::readAt(file.descriptor(), piece + heldCr, wanted, size);
    if (got < 0) {
      if (errno == EINTR) continue;
      text.bytes.clear();
      return Failure{Failure::Kind::kReadError};
    }
    if (got == 0) break;
    const auto gotBytes = static_cast<std::size_t>(got);
    size += gotBytes;
    if (size > toolkit::kTextViewCapacity) {
      text.bytes.clear();
      return Failure{Failure::Kind::kTooLarge};
    }
    const std::size_t length = heldCr + gotBytes;
    heldCr = piece[length - 1] == '\r' ? 1 : 0;
    grow(length - heldCr);
    if (heldCr) piece[0] = '\r';
    if (size == expected && gotBytes < wanted) break;
  }
  if (heldCr) grow(1);
  if (watcher) watcher->ended(text.bytes);
  return {};
}

}  // namespace quillet

#include "quillet/core/text_reading.h"

#include <cerrno>
#include <memory>

#include "toolkit/core/platform.h"

namespace quillet {

toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text) {
  using Failure = toolkit::ReadFailure;
  text.bytes.clear();
  text.readFromNs = toolkit::platform::fileClockNowNs();
  toolkit::WholeFile file;
  if (const Failure failure = file.open(folder, name)) return failure;
  text.status = file.status();
  const std::uint64_t expected = text.status.size;
  if (expected > toolkit::kTextViewCapacity) return Failure{Failure::Kind::kTooLarge};
  text.bytes.reserve(static_cast<std::size_t>(expected));
  // Each thread keeps its piece for good: it is reused by every file read.
  thread_local const std::unique_ptr<char[]> piece(new char[kReadPiece]);
  std::size_t size = 0;
  for (;;) {
    // The size is a hint only: the last piece asks for one byte more, so that
    // a file that kept its size ends with a short read, and one that grew
    // meanwhile is read on to its end.
    const std::size_t left = expected > size ? static_cast<std::size_t>(expected) - size : 0;
    const std::size_t wanted = left > 0 && left < kReadPiece ? left + 1 : kReadPiece;
    const long long got = toolkit::platform::readAt(file.descriptor(), piece.get(), wanted, size);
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
    text.bytes.append(piece.get(), gotBytes);
    if (size == expected && gotBytes < wanted) break;
  }
  return {};
}

}  // namespace quillet

#include "quillet/core/text_reading.h"

#include <cerrno>
#include <memory>

#include "toolkit/core/platform.h"

namespace quillet {

toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text) {
  using Failure = toolkit::ReadFailure;
  // The room keeps the bytes of the file read into it before: the file is
  // read over them where they are, and only room beyond them is filled
  // before it is read over. Each byte is then written once, by the system.
  std::string& bytes = text.bytes;
  const auto failed = [&bytes](Failure failure) {
    bytes.clear();
    return failure;
  };
  text.readFromNs = toolkit::platform::fileClockNowNs();
  toolkit::WholeFile file;
  if (const Failure failure = file.open(folder, name)) return failed(failure);
  text.status = file.status();
  const std::uint64_t expected = text.status.size;
  if (expected > toolkit::kTextViewCapacity) return failed({Failure::Kind::kTooLarge});
  bytes.reserve(static_cast<std::size_t>(expected) + 1);
  std::size_t size = 0;
  for (;;) {
    // The size is a hint only: the last piece asks for one byte more (all an
    // empty file asks for), so that a file that kept its size ends with a
    // short read, and one that grew meanwhile is read on to its end. No room
    // is filled for a whole piece only to find the end.
    const std::size_t left = expected > size ? static_cast<std::size_t>(expected) - size : 0;
    const std::size_t wanted = size <= expected && left < kReadPiece ? left + 1 : kReadPiece;
    if (bytes.size() < size + wanted) bytes.resize(size + wanted);
    const long long got =
        toolkit::platform::readAt(file.descriptor(), bytes.data() + size, wanted, size);
    if (got < 0) {
      if (errno == EINTR) continue;
      return failed({Failure::Kind::kReadError});
    }
    if (got == 0) break;
    const auto gotBytes = static_cast<std::size_t>(got);
    size += gotBytes;
    if (size > toolkit::kTextViewCapacity) return failed({Failure::Kind::kTooLarge});
    if (size == expected && gotBytes < wanted) break;
  }
  bytes.resize(size);
  return {};
}

}  // namespace quillet

#include "quillet/core/text_reading.h"

#include <cstring>

#include "toolkit/core/system/files.h"

namespace quillet {
namespace {

// The look of readText: every file is read whole.
class WholeFileLook final : public PieceLook {
 public:
  std::size_t overlap() const override { return 0; }
  bool mayHold(std::string_view /*bytes*/) const override { return true; }
  bool keepWhole(std::uint64_t /*size*/) override { return true; }
};

}  // namespace

toolkit::ReadFailure readText(const toolkit::Folder& folder, const std::string& name,
                              ReadText& text) {
  WholeFileLook look;
  Looked looked = Looked::kNothing;
  const toolkit::ReadFailure failure =
      readIfItMayHold(folder, name, look, text, looked, kReadPiece);
  // An empty file holds nothing to look at, and is read whole all the same.
  if (!failure && looked == Looked::kNothing) text.bytes.clear();
  return failure;
}

toolkit::ReadFailure readIfItMayHold(const toolkit::Folder& folder, const std::string& name,
                                     PieceLook& look, ReadText& text, Looked& looked,
                                     std::size_t piece) {
  using Failure = toolkit::ReadFailure;
  // The room keeps the bytes of the file read into it before: the file is
  // read over them where they are, and only room beyond them is filled
  // before it is read over. Each byte is then written once, by the system.
  std::string& bytes = text.bytes;
  looked = Looked::kNothing;
  const auto failed = [&bytes](Failure failure) {
    bytes.clear();
    return failure;
  };
  text.readFromNs = toolkit::platform::fileClockNowNs();
  text.breaksMade = false;
  toolkit::WholeFile file;
  if (const Failure failure = file.open(folder, name)) return failed(failure);
  text.status = file.status();
  const std::uint64_t expected = text.status.size;
  if (expected > toolkit::kTextViewCapacity) return failed({Failure::Kind::kTooLarge});
  const std::size_t overlap = look.overlap();
  bool whole = false;    // read whole from here on, from the file's start
  std::size_t base = 0;  // where in the file the room's first byte lies
  std::size_t held = 0;  // the bytes of the file in the room
  for (;;) {
    const std::size_t size = base + held;
    // The size is a hint only: the last piece asks for one byte more (all an
    // empty file asks for), so that a file that kept its size ends with a
    // short read, and one that grew meanwhile is read on to its end. No room
    // is filled for a whole piece only to find the end.
    const std::size_t step = whole ? kReadPiece : piece;
    const std::size_t left = expected > size ? static_cast<std::size_t>(expected) - size : 0;
    const std::size_t wanted = size <= expected && left < step ? left + 1 : step;
    if (bytes.size() < held + wanted) bytes.resize(held + wanted);
    std::size_t gotBytes = 0;
    if (toolkit::platform::readAt(file.descriptor(), bytes.data() + held, wanted, size, gotBytes)) {
      return failed({Failure::Kind::kReadError});
    }
    if (gotBytes == 0) break;
    held += gotBytes;
    if (base + held > toolkit::kTextViewCapacity) return failed({Failure::Kind::kTooLarge});
    const bool ended = base + held == expected && gotBytes < wanted;
    if (!whole) {
      const std::size_t lookFrom = held - gotBytes > overlap ? held - gotBytes - overlap : 0;
      if (look.mayHold(std::string_view(bytes).substr(lookFrom, held - lookFrom))) {
        if (!look.keepWhole(expected)) {
          looked = Looked::kNotKept;
          return {};
        }
        if (std::string* const room = look.roomForWhole()) {
          // What was read so far moves into the room the whole file goes to.
          if (base == 0) {
            if (room->size() < held) room->resize(held);
            std::memcpy(room->data(), bytes.data(), held);
          }
          std::swap(bytes, *room);
        }
        whole = true;
        bytes.reserve(static_cast<std::size_t>(expected) + 1);
        if (base > 0) {
          base = 0;
          held = 0;
          continue;
        }
      } else if (!ended) {
        // The next piece comes after the overlap, at the room's start.
        const std::size_t kept = held < overlap ? held : overlap;
        std::memmove(bytes.data(), bytes.data() + held - kept, kept);
        base += held - kept;
        held = kept;
      }
    }
    if (ended) break;
  }
  if (!whole) return {};
  bytes.resize(held);
  looked = Looked::kKept;
  return {};
}

}  // namespace quillet

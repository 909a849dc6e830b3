/*
 * Turns parts of a line's bytes into display text and maps byte offsets to UTF-16 positions and
 * back. LineDecoding settles the code page once from the whole line; decode() then cuts from the
 * kept text of a short line, or decodes just the bytes asked for in a longer one. The line and its
 * stretches are views, so the bytes must outlive them.
 */
#include "toolkit/widgets/text_view/line_decoding.h"

#include <string>

#include "toolkit/core/display_text.h"

namespace toolkit {
namespace {

// Lines up to this length are decoded whole, once; longer ones a stretch at
// a time.
constexpr std::size_t kWholeLineLimit = std::size_t{64} << 10;

// The length of the UTF-8 sequence that starts with `lead`, in bytes.
std::size_t sequenceLength(unsigned char lead) {
  // Expects the first byte of a sequence; a continuation byte would be taken for the start of two.
  if (lead < 0x80) return 1;
  if (lead >= 0xF0) return 4;
  if (lead >= 0xE0) return 3;
  return 2;
}

}  // namespace

int DecodedStretch::charIndex(std::size_t byte) const {
  // Outside UTF-8 each byte is one character, so the distance in bytes is the index.
  if (!utf8) return static_cast<int>(byte - first);
  std::size_t at = first;
  int index = 0;
  while (at < byte) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(line[at]));
    // Four-byte sequences take a surrogate pair: after characters of 1, 2 and 4 bytes, byte 7 is
    // index 4.
    index += length == 4 ? 2 : 1;
    at += length;
  }
  return index;
}

std::size_t DecodedStretch::byteOffset(int index) const {
  if (!utf8) return first + static_cast<std::size_t>(index);
  if (index <= 0) return first;
  std::size_t at = first;
  int reached = 0;
  while (at < end) {
    const std::size_t length = sequenceLength(static_cast<unsigned char>(line[at]));
    const int units = length == 4 ? 2 : 1;
    // An index inside a pair stops before it: index 1 in a leading four-byte character gives 0 + 2
    // > 1, so `first` is returned.
    if (reached + units > index) break;
    reached += units;
    at += length;
  }
  // Keeps the answer within the stretch if the last sequence's length reaches past its end.
  return std::min(at, end);
}

LineDecoding::LineDecoding(std::string_view line, MemoWork& work) : line_(line), work_(work) {
  // Must be set before decodeBytes() below, which reads it.
  utf8_ = codePageOf(line) == CodePage::kUtf8;
  if (line.size() <= kWholeLineLimit) {
    whole_ = decodeBytes(line);
    haveWhole_ = true;
  }
}

QString LineDecoding::decodeBytes(std::string_view bytes) const {
  // Only real decoding is counted; text cut from whole_ adds nothing.
  work_.decodedBytes += bytes.size();
  // The whole line's code page decides, so that a stretch of an enormous line
  // shows as it would in the whole line.
  return decodedIn(utf8_ ? CodePage::kUtf8 : CodePage::kWindows1250, bytes);
}

bool LineDecoding::isBoundary(std::size_t byte) const {
  // Both ends of the line count as boundaries, which stops the loops in floorBoundary() and
  // ceilBoundary().
  if (byte == 0 || byte >= line_.size() || !utf8_) return true;
  // UTF-8 continuation bytes have the form 10xxxxxx; any other byte starts a character.
  return (static_cast<unsigned char>(line_[byte]) & 0xC0) != 0x80;
}

std::size_t LineDecoding::floorBoundary(std::size_t byte) const {
  byte = std::min(byte, line_.size());
  while (!isBoundary(byte)) --byte;
  return byte;
}

std::size_t LineDecoding::ceilBoundary(std::size_t byte) const {
  byte = std::min(byte, line_.size());
  while (!isBoundary(byte)) ++byte;
  return byte;
}

std::size_t LineDecoding::nextBoundary(std::size_t byte) const { return ceilBoundary(byte + 1); }

std::size_t LineDecoding::previousBoundary(std::size_t byte) const {
  return byte == 0 ? 0 : floorBoundary(byte - 1);
}

DecodedStretch LineDecoding::decode(std::size_t first, std::size_t end) const {
  DecodedStretch stretch;
  stretch.first = first;
  stretch.end = end;
  stretch.line = line_;
  stretch.utf8 = utf8_;
  if (haveWhole_) {
    // whole_ starts at byte 0, so positions in it are counted from the line's start and not from
    // `first`.
    DecodedStretch all = stretch;
    all.first = 0;
    all.end = line_.size();
    const int from = all.charIndex(first);
    stretch.text = whole_.mid(from, all.charIndex(end) - from);
    return stretch;
  }
  stretch.text = decodeBytes(line_.substr(first, end - first));
  return stretch;
}

}  // namespace toolkit

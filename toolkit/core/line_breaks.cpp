#include "toolkit/core/line_breaks.h"

#include <bit>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define TOOLKIT_SSE2 1
#include <emmintrin.h>
#endif

namespace toolkit {
namespace {

#ifndef TOOLKIT_SSE2
// From `from` (a CR) on, one break at a time: every byte is read before the
// place it moves to is written.
std::size_t unifyOneByOne(char* text, char* out, char* from, const char* end) {
  while (from) {
    const std::size_t breakLength = lineBreakLength(from, end);
    *out++ = '\n';
    from += breakLength;
    char* const nextCr =
        static_cast<char*>(std::memchr(from, '\r', static_cast<std::size_t>(end - from)));
    const char* const stretchEnd = nextCr ? nextCr : end;
    const auto length = static_cast<std::size_t>(stretchEnd - from);
    if (out != from) std::memmove(out, from, length);
    out += length;
    from = nextCr;
  }
  return static_cast<std::size_t>(out - text);
}
#else
// Sixteen bytes at a time, each block with the byte after it: a lone CR
// becomes LF in place, the CR of a CR LF is dropped by moving the rest of
// the block down one byte, and the block is stored whole where the text has
// come to. A store reaches no further than the block just read, so nothing
// is written before it is read.
std::size_t unifySixteenAtATime(char* text, char* out, const char* from, const char* end) {
  // Sixteen bytes from ramp + 16 - k: the bytes below k stay (0), those
  // from k on take their neighbour's place (0xFF).
  static constexpr unsigned char ramp[32] = {0,    0,    0,    0,    0,    0,    0,    0,
                                             0,    0,    0,    0,    0,    0,    0,    0,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                                             0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i crToLf = _mm_set1_epi8('\r' ^ '\n');
  while (end - from > 16) {
    __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    const __m128i crs = _mm_cmpeq_epi8(block, cr);
    if (_mm_movemask_epi8(crs) == 0) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
      from += 16;
      out += 16;
      continue;
    }
    const __m128i beforeLf =
        _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(from + 1)), lf);
    block = _mm_xor_si128(block, _mm_and_si128(_mm_andnot_si128(beforeLf, crs), crToLf));
    auto dropped = static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(crs, beforeLf)));
    int kept = 16;
    // Highest first, so that the places of the lower ones stay as they were.
    while (dropped != 0) {
      const int at = 31 - std::countl_zero(dropped);
      dropped &= ~(1u << at);
      const __m128i moves = _mm_loadu_si128(reinterpret_cast<const __m128i*>(ramp + 16 - at));
      block = _mm_or_si128(_mm_and_si128(moves, _mm_srli_si128(block, 1)),
                           _mm_andnot_si128(moves, block));
      --kept;
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), block);
    out += kept;
    from += 16;
  }
  for (; from < end; ++from) {
    if (*from != '\r') {
      *out++ = *from;
    } else if (from + 1 == end || from[1] != '\n') {
      *out++ = '\n';
    }
  }
  return static_cast<std::size_t>(out - text);
}
#endif

}  // namespace

std::size_t unifyLineBreaks(char* text, std::size_t size) {
  const char* const end = text + size;
  // Only CR needs work; the bytes before the first one stay where they are.
  char* const from = static_cast<char*>(std::memchr(text, '\r', size));
  if (!from) return size;
#ifdef TOOLKIT_SSE2
  return unifySixteenAtATime(text, from, from, end);
#else
  return unifyOneByOne(text, from, from, end);
#endif
}

}  // namespace toolkit

#include "quillet/core/byte_count.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define QUILLET_SSE2 1
#include <emmintrin.h>
#endif

namespace quillet {

std::size_t countByte(std::string_view text, char byte) {
  std::size_t count = 0;
  std::size_t at = 0;
#ifdef QUILLET_SSE2
  // Sixteen bytes compared at once. Each match subtracts -1 from its lane's
  // tally; before a lane can overflow, the tallies are summed up.
  const __m128i wanted = _mm_set1_epi8(byte);
  const __m128i zero = _mm_setzero_si128();
  while (at + 16 <= text.size()) {
    __m128i tallies = zero;
    for (int block = 0; block < 255 && at + 16 <= text.size(); ++block, at += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
      tallies = _mm_sub_epi8(tallies, _mm_cmpeq_epi8(bytes, wanted));
    }
    const __m128i sums = _mm_sad_epu8(tallies, zero);
    count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums)) +
             static_cast<std::size_t>(_mm_cvtsi128_si32(_mm_srli_si128(sums, 8)));
  }
#endif
  return count + static_cast<std::size_t>(
                     std::count(text.begin() + static_cast<std::ptrdiff_t>(at), text.end(), byte));
}

std::size_t lastByteBefore(std::string_view text, std::size_t end, char byte) {
  end = std::min(end, text.size());
#ifdef __GLIBC__
  // The C library's backward search tests many bytes at a time.
  const void* found = ::memrchr(text.data(), byte, end);
  return found ? static_cast<std::size_t>(static_cast<const char*>(found) - text.data())
               : std::string_view::npos;
#else
  return end == 0 ? std::string_view::npos : text.rfind(byte, end - 1);
#endif
}

}  // namespace quillet

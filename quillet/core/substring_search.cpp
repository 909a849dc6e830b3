#include "quillet/core/substring_search.h"

#include <bit>
#include <cstring>

#include "quillet/core/upper_case.h"

#if defined(__SSE2__) || defined(_M_X64) || (defined(_M_IX86_FP) && _M_IX86_FP >= 2)
#define QUILLET_SSE2 1
#include <emmintrin.h>
#endif
// Compilers that build a function for a processor of their choice: there
// thirty-two bytes are tested at a time where the processor can.
#if defined(QUILLET_SSE2) && defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define QUILLET_AVX2 1
#include <immintrin.h>
#endif

namespace quillet {
namespace {

// A byte of the text can begin a match at a position when the text's bytes
// there agree with the needle's first and last bytes; only then is the whole
// needle compared. A byte agrees with a needle byte when (byte | mask) equals
// value: a capital of the needle in a text read upper-cased takes either case
// (setting bit 5 makes A to Z and a to z the same, and no other byte reaches
// a lower-case letter that way); every other byte must be equal.
struct ProbeByte {
  unsigned char mask;
  unsigned char value;
};

ProbeByte probeFor(char needleByte, TextLetters letters) {
  const auto byte = static_cast<unsigned char>(needleByte);
  if (letters == TextLetters::kUpperCased && byte >= 'A' && byte <= 'Z') {
    return {0x20, static_cast<unsigned char>(byte | 0x20)};
  }
  return {0, byte};
}

bool agrees(char textByte, ProbeByte probe) {
  return (static_cast<unsigned char>(textByte) | probe.mask) == probe.value;
}

bool matchesAt(const char* at, std::string_view needle, TextLetters letters) {
  if (letters == TextLetters::kAsStored) return std::memcmp(at, needle.data(), needle.size()) == 0;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    if (upperCased(at[i]) != needle[i]) return false;
  }
  return true;
}

std::size_t findOneByOne(std::string_view text, std::string_view needle, std::size_t from,
                         TextLetters letters) {
  const ProbeByte first = probeFor(needle.front(), letters);
  const char* const data = text.data();
  for (std::size_t at = from; at + needle.size() <= text.size(); ++at) {
    if (agrees(data[at], first) && matchesAt(data + at, needle, letters)) return at;
  }
  return std::string_view::npos;
}

#ifdef QUILLET_SSE2
// Tests sixteen positions at a time against the needle's first and last
// bytes; the few positions where both agree are compared whole.
std::size_t findSixteenAtATime(std::string_view text, std::string_view needle, std::size_t from,
                               TextLetters letters) {
  const std::size_t last = needle.size() - 1;
  const ProbeByte first = probeFor(needle.front(), letters);
  const ProbeByte closing = probeFor(needle.back(), letters);
  const __m128i firstMask = _mm_set1_epi8(static_cast<char>(first.mask));
  const __m128i firstValue = _mm_set1_epi8(static_cast<char>(first.value));
  const __m128i closingMask = _mm_set1_epi8(static_cast<char>(closing.mask));
  const __m128i closingValue = _mm_set1_epi8(static_cast<char>(closing.value));
  const char* const data = text.data();
  std::size_t at = from;
  for (; at + last + 16 <= text.size(); at += 16) {
    const __m128i starts = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
    const __m128i ends = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + last));
    const __m128i both =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(starts, firstMask), firstValue),
                      _mm_cmpeq_epi8(_mm_or_si128(ends, closingMask), closingValue));
    for (auto candidates = static_cast<unsigned>(_mm_movemask_epi8(both)); candidates != 0;
         candidates &= candidates - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(candidates));
      if (matchesAt(data + candidate, needle, letters)) return candidate;
    }
  }
  return findOneByOne(text, needle, at, letters);
}
#endif

#ifdef QUILLET_AVX2
// The same, thirty-two positions at a time.
__attribute__((target("avx2"))) std::size_t findThirtyTwoAtATime(std::string_view text,
                                                                 std::string_view needle,
                                                                 std::size_t from,
                                                                 TextLetters letters) {
  const std::size_t last = needle.size() - 1;
  const ProbeByte first = probeFor(needle.front(), letters);
  const ProbeByte closing = probeFor(needle.back(), letters);
  const __m256i firstMask = _mm256_set1_epi8(static_cast<char>(first.mask));
  const __m256i firstValue = _mm256_set1_epi8(static_cast<char>(first.value));
  const __m256i closingMask = _mm256_set1_epi8(static_cast<char>(closing.mask));
  const __m256i closingValue = _mm256_set1_epi8(static_cast<char>(closing.value));
  const char* const data = text.data();
  std::size_t at = from;
  for (; at + last + 32 <= text.size(); at += 32) {
    const __m256i starts = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
    const __m256i ends = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + last));
    const __m256i both =
        _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(starts, firstMask), firstValue),
                         _mm256_cmpeq_epi8(_mm256_or_si256(ends, closingMask), closingValue));
    for (auto candidates = static_cast<unsigned>(_mm256_movemask_epi8(both)); candidates != 0;
         candidates &= candidates - 1) {
      const std::size_t candidate = at + static_cast<std::size_t>(std::countr_zero(candidates));
      if (matchesAt(data + candidate, needle, letters)) return candidate;
    }
  }
  return findSixteenAtATime(text, needle, at, letters);
}

bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

std::size_t findSubstring(std::string_view text, std::string_view needle, std::size_t from,
                          TextLetters letters) {
  if (from > text.size()) return std::string_view::npos;
  if (needle.empty()) return from;
  if (needle.size() > text.size() - from) return std::string_view::npos;
#ifdef QUILLET_AVX2
  if (hasAvx2()) return findThirtyTwoAtATime(text, needle, from, letters);
#endif
#ifdef QUILLET_SSE2
  return findSixteenAtATime(text, needle, from, letters);
#else
  if (letters == TextLetters::kAsStored) return text.find(needle, from);
  return findOneByOne(text, needle, from, letters);
#endif
}

}  // namespace quillet

/*
 * Finds the first occurrence of a byte string by testing blocks of start positions against two
 * probe bytes of the needle and comparing whole only where both agree. A Needle settles its probes
 * once, and findSubstring then picks the widest loop that the build and the processor allow. Each
 * loop stops where a full block no longer fits and hands its position to the next narrower one,
 * down to a step of one byte. The LFs passed are added stretch by stretch in text order, so that
 * the last one noted is the nearest before the match.
 */
#include "quillet/core/substring_search.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "quillet/core/byte_count.h"
#include "quillet/core/byte_frequency.h"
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

constexpr std::size_t kNone = std::string_view::npos;

using ProbeByte = Needle::Probe;

// With kUpperCased a capital is probed with bit 0x20 set on both sides: for 'A' (0x41) the value
// is 0x61, which only 0x41 and 0x61 give once OR-ed with 0x20. Other bytes get mask 0 and so must
// be equal.
ProbeByte probeAt(std::string_view needle, std::size_t place, TextLetters letters) {
  const auto byte = static_cast<unsigned char>(needle[place]);
  if (letters == TextLetters::kUpperCased && byte >= 'A' && byte <= 'Z') {
    return {place, 0x20, static_cast<unsigned char>(byte | 0x20)};
  }
  return {place, 0, byte};
}

bool agrees(char textByte, ProbeByte probe) {
  // Without the cast a byte from 0x80 up would be negative where char is signed, and would never
  // equal the unsigned value.
  return (static_cast<unsigned char>(textByte) | probe.mask) == probe.value;
}

// The caller makes sure that needle.size() bytes can be read from at.
bool matchesAt(const char* at, std::string_view needle, TextLetters letters) {
  if (letters == TextLetters::kAsStored) return std::memcmp(at, needle.data(), needle.size()) == 0;
  for (std::size_t i = 0; i < needle.size(); ++i) {
    // Only the text's byte is raised, so a needle holding a to z matches nothing in this mode.
    if (upperCased(at[i]) != needle[i]) return false;
  }
  return true;
}

// Counts the LFs of [from, to) into passed, when asked for.
void pass(std::string_view text, std::size_t from, std::size_t to, PassedBreaks* passed) {
  if (!passed || to <= from) return;
  const std::size_t count = countByte(text.substr(from, to - from), '\n');
  // Leaves last as an earlier stretch set it; past this line an LF is known to lie in [from, to),
  // so the look back from to finds one of this stretch.
  if (count == 0) return;
  passed->count += count;
  passed->last = lastByteBefore(text, to, '\n');
}

// Takes the starts that no block covers, or the whole search where there are no vector loops. The
// needle must not be empty, and LFs are counted only once a match is found.
std::size_t findOneByOne(std::string_view text, const Needle& needle, std::size_t from,
                         PassedBreaks* passed) {
  const char* const data = text.data();
  const ProbeByte first = needle.first();
  for (std::size_t at = from; at + needle.bytes().size() <= text.size(); ++at) {
    if (agrees(data[at + first.place], first) &&
        matchesAt(data + at, needle.bytes(), needle.letters())) {
      pass(text, from, at, passed);
      return at;
    }
  }
  return kNone;
}

// The LFs of the blocks a search passed, kept apart from `passed` so that
// they stay in registers (the text's bytes might alias it).
struct Tally {
  std::size_t count = 0;
  std::size_t last = kNone;

  // Without a branch: about every other block of a text holds an LF.
  void add(std::size_t blockStart, std::uint32_t breaks) {
    count += static_cast<std::size_t>(std::popcount(breaks));
    // For breaks 0b1001 in a block at 64, countl_zero is 28 and the last LF lies at 64 + 31 - 28 =
    // 67. With no bit set the sum comes out one below blockStart, and the next line drops it.
    // Masks of sixteen bits work too, as they fill the low half.
    const std::size_t lastHere =
        blockStart + 31 - static_cast<std::size_t>(std::countl_zero(breaks));
    last = breaks != 0 ? lastHere : last;
  }
  void addTo(PassedBreaks* passed) const {
    // Keeps the caller's last from being overwritten with npos when the blocks held no LF.
    if (count == 0) return;
    passed->count += count;
    passed->last = last;
  }
};

// The bits of a block's mask below the offset.
std::uint32_t below(std::uint32_t bits, unsigned offset) {
  // Offset 0 is taken apart because shifting 32 bits by 32 is undefined. Offset 5 shifts by 27 and
  // keeps the bits of 0x1F.
  return offset == 0 ? 0 : bits & (~std::uint32_t{0} >> (32 - offset));
}

#ifdef QUILLET_SSE2
// Tests sixteen positions at a time against the needle's two probe bytes;
// the few positions where both agree are compared whole. Counting, it also
// counts the LFs of each block it passes, and of the part before a match.
template <bool kCounting>
std::size_t findSixteenAtATime(std::string_view text, const Needle& needle, std::size_t from,
                               PassedBreaks* passed) {
  const ProbeByte first = needle.first();
  const ProbeByte second = needle.second();
  const __m128i firstMask = _mm_set1_epi8(static_cast<char>(first.mask));
  const __m128i firstValue = _mm_set1_epi8(static_cast<char>(first.value));
  const __m128i secondMask = _mm_set1_epi8(static_cast<char>(second.mask));
  const __m128i secondValue = _mm_set1_epi8(static_cast<char>(second.value));
  const __m128i lineFeed = _mm_set1_epi8('\n');
  const char* const data = text.data();
  // The last of the sixteen starts, at + 15, must still have room for the whole needle, which also
  // keeps both probe loads inside the text. A needle of 3 gives 18: in a text of 20 bytes searched
  // from 0 one block is tested, and starts 16 and 17 are left to findOneByOne.
  const std::size_t end = needle.bytes().size() - 1 + 16;
  Tally tally;
  std::size_t at = from;
  for (; at + end <= text.size(); at += 16) {
    const __m128i atFirst =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + first.place));
    const __m128i atSecond =
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at + second.place));
    // Byte i of the result is set when a needle starting at at + i would have both probe bytes
    // right, as each load is shifted by its probe's place.
    const __m128i both =
        _mm_and_si128(_mm_cmpeq_epi8(_mm_or_si128(atFirst, firstMask), firstValue),
                      _mm_cmpeq_epi8(_mm_or_si128(atSecond, secondMask), secondValue));
    std::uint32_t breaks = 0;
    if constexpr (kCounting) {
      const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + at));
      breaks = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, lineFeed)));
    }
    // Candidates are taken from the lowest bit up, each step clearing the lowest one, so the first
    // that matches whole is the first occurrence.
    for (auto candidates = static_cast<std::uint32_t>(_mm_movemask_epi8(both)); candidates != 0;
         candidates &= candidates - 1) {
      const auto offset = static_cast<unsigned>(std::countr_zero(candidates));
      if (matchesAt(data + at + offset, needle.bytes(), needle.letters())) {
        if constexpr (kCounting) {
          // Only LFs before the match count; those inside the needle or behind it are masked away.
          tally.add(at, below(breaks, offset));
          tally.addTo(passed);
        }
        return at + offset;
      }
    }
    if constexpr (kCounting) tally.add(at, breaks);
  }
  // Must come before the rest is searched: findOneByOne may set last to a later LF, which these
  // older blocks would otherwise overwrite.
  if constexpr (kCounting) tally.addTo(passed);
  return findOneByOne(text, needle, at, passed);
}
#endif

#ifdef QUILLET_AVX2
// The same, thirty-two positions at a time.
template <bool kCounting>
__attribute__((target("avx2"))) std::size_t findThirtyTwoAtATime(std::string_view text,
                                                                 const Needle& needle,
                                                                 std::size_t from,
                                                                 PassedBreaks* passed) {
  const ProbeByte first = needle.first();
  const ProbeByte second = needle.second();
  const __m256i firstMask = _mm256_set1_epi8(static_cast<char>(first.mask));
  const __m256i firstValue = _mm256_set1_epi8(static_cast<char>(first.value));
  const __m256i secondMask = _mm256_set1_epi8(static_cast<char>(second.mask));
  const __m256i secondValue = _mm256_set1_epi8(static_cast<char>(second.value));
  const __m256i lineFeed = _mm256_set1_epi8('\n');
  const char* const data = text.data();
  // As in the narrower loop, but at + 31 is the last start that needs room for the whole needle.
  const std::size_t end = needle.bytes().size() - 1 + 32;
  Tally tally;
  std::size_t at = from;
  for (; at + end <= text.size(); at += 32) {
    const __m256i atFirst =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + first.place));
    const __m256i atSecond =
        _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at + second.place));
    const __m256i both =
        _mm256_and_si256(_mm256_cmpeq_epi8(_mm256_or_si256(atFirst, firstMask), firstValue),
                         _mm256_cmpeq_epi8(_mm256_or_si256(atSecond, secondMask), secondValue));
    std::uint32_t breaks = 0;
    if constexpr (kCounting) {
      const __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data + at));
      breaks = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(block, lineFeed)));
    }
    // The mask uses all 32 bits, the top one being the int's sign, hence the unsigned type for the
    // bit operations.
    for (auto candidates = static_cast<std::uint32_t>(_mm256_movemask_epi8(both)); candidates != 0;
         candidates &= candidates - 1) {
      const auto offset = static_cast<unsigned>(std::countr_zero(candidates));
      if (matchesAt(data + at + offset, needle.bytes(), needle.letters())) {
        if constexpr (kCounting) {
          tally.add(at, below(breaks, offset));
          tally.addTo(passed);
        }
        return at + offset;
      }
    }
    if constexpr (kCounting) tally.add(at, breaks);
  }
  if constexpr (kCounting) tally.addTo(passed);
  // Fewer than 32 starts are left here, so the narrower loop tests at most one block and leaves
  // fewer than 16 starts to go one by one.
  return findSixteenAtATime<kCounting>(text, needle, at, passed);
}

// The processor is asked once, at the first call, and the answer is kept for later searches.
bool hasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

Needle::Needle(std::string_view bytes, TextLetters letters)
    : bytes_(bytes), letters_(letters), first_{}, second_{} {
  // An empty needle has no byte to probe. Its probes stay zeroed, and findSubstring returns before
  // any loop reads them.
  if (bytes.empty()) return;
  const RarestPlaces places = rarestPlaces(bytes, letters);
  first_ = probeAt(bytes, places.first, letters);
  second_ = probeAt(bytes, places.second, letters);
}

std::size_t findSubstring(std::string_view text, const Needle& needle, std::size_t from,
                          PassedBreaks* passed) {
  // Has to come first, since the subtraction two lines down would wrap for a from past the end. A
  // from equal to the size goes on, so an empty needle is found there.
  if (from > text.size()) return kNone;
  if (needle.bytes().empty()) return from;
  if (needle.bytes().size() > text.size() - from) return kNone;
#ifdef QUILLET_AVX2
  if (hasAvx2()) {
    // Whether to count is settled here, once, so that the loop without counting carries no LF
    // work.
    return passed ? findThirtyTwoAtATime<true>(text, needle, from, passed)
                  : findThirtyTwoAtATime<false>(text, needle, from, nullptr);
  }
#endif
#ifdef QUILLET_SSE2
  return passed ? findSixteenAtATime<true>(text, needle, from, passed)
                : findSixteenAtATime<false>(text, needle, from, nullptr);
#else
  return findOneByOne(text, needle, from, passed);
#endif
}

// Chooses the probes anew at each call; a caller that repeats a needle saves that by keeping a
// Needle.
std::size_t findSubstring(std::string_view text, std::string_view needle, std::size_t from,
                          TextLetters letters, PassedBreaks* passed) {
  return findSubstring(text, Needle(needle, letters), from, passed);
}

}  // namespace quillet

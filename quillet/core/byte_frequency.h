#pragma once

#include <cstddef>
#include <string_view>

#include "quillet/core/substring_search.h"

namespace quillet {

// How often a byte turns up in the texts Quillet searches, from a fixed
// table for Polish and English text in UTF-8 and Windows-1250: a rough
// weight per 100,000 bytes. Read upper-cased, a to z count with their
// capitals, since a probe for either finds both.
unsigned byteFrequency(unsigned char byte, TextLetters letters);

// The two places of the needle whose bytes are rarest in such text (the same
// place twice for a one-byte needle): where a search probes first.
struct RarestPlaces {
  std::size_t first;
  std::size_t second;
};
RarestPlaces rarestPlaces(std::string_view needle, TextLetters letters);

}  // namespace quillet

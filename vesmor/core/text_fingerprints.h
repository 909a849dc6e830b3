#pragma once

#include <cstdint>
#include <string_view>

namespace vesmor {

// A 64-bit hash of a text in canonical form. Equal texts have equal
// fingerprints; unequal texts almost never do, and nothing is deleted on a
// fingerprint alone.
std::uint64_t textFingerprint(std::string_view canonicalText);

}  // namespace vesmor

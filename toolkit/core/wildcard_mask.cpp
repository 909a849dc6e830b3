/*
 * Splits a mask such as "*.cpp;*.h" into patterns and tests a name against one pattern at a time,
 * ignoring ASCII case. Combining the results for several patterns is up to the caller.
 */
#include "toolkit/core/wildcard_mask.h"

namespace toolkit {
namespace {

// Folds A to Z regardless of locale; other bytes, including those of multi-byte characters,
// compare exactly.
char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + ('a' - 'A')) : c; }

// Iterative glob matching with one back-tracking point for the last '*':
// linear in practice and never exponential.
bool globMatch(std::string_view name, std::string_view pattern) {
  std::size_t n = 0, p = 0;
  std::size_t starPattern = std::string_view::npos, starName = 0;
  while (n < name.size()) {
    if (p < pattern.size() && (pattern[p] == '?' || foldCase(pattern[p]) == foldCase(name[n]))) {
      ++n;
      ++p;
    } else if (p < pattern.size() && pattern[p] == '*') {
      starPattern = p++;
      starName = n;
    } else if (starPattern != std::string_view::npos) {
      // Lets the last star take one more character and retries after it. For "aab" and "*ab", the
      // attempt at 0 fails on the second 'a', and the one at 1 succeeds.
      p = starPattern + 1;
      n = ++starName;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  return p == pattern.size();
}

}  // namespace

std::vector<std::string> maskPatterns(std::string_view mask) {
  std::vector<std::string> patterns;
  std::size_t start = 0;
  while (start <= mask.size()) {
    const auto end = mask.find(';', start);
    const auto piece = mask.substr(start, end == std::string_view::npos ? end : end - start);
    // Skips empty pieces, so "*.cpp;;*.h;" yields two patterns and an empty mask none.
    if (!piece.empty()) patterns.emplace_back(piece);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return patterns;
}

bool matchesPattern(std::string_view name, std::string_view pattern) {
  if (globMatch(name, pattern)) return true;
  // A final ".*" also accepts names without a dot: "*.*" matches "Makefile" through the stem "*".
  if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") {
    const auto stem = pattern.substr(0, pattern.size() - 2);
    return name.find('.') == std::string_view::npos && globMatch(name, stem);
  }
  return false;
}

}  // namespace toolkit

/*
 * Each hit's line is worked out from the previous one's, adding only the breaks the scan passed in
 * between.
 */
#include "quillet/core/hit_finding.h"

#include <algorithm>

namespace quillet {

std::optional<FoundHit> HitFinder::next(const ExpressionScan& scan, std::string_view text) {
  PassedBreaks passed;
  const std::optional<Occurrence> hit =
      scan.find(text, from_, TextLetters::kUpperCased, &passed, &cursor_);
  if (!hit) {
    from_ = text.size();
    return std::nullopt;
  }
  // Without a break passed, the hit shares the previous line's index and start. Searching
  // "a\nb\nX" for X passes two, the last at 3: index 2, start 4.
  if (passed.count > 0) {
    line_.index += passed.count;
    line_.start = passed.last + 1;
  }
  line_.end = std::min(text.find('\n', hit->position), text.size());
  from_ = hit->position + hit->length;
  return FoundHit{hit->position, hit->length, line_};
}

}  // namespace quillet

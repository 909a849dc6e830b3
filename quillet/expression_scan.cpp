/*
 * Prepares a searcher once per expression, then runs it over one line at a time.
 */
#include "expression_scan.h"

#include <algorithm>
#include <utility>

#include "error.h"

namespace quillet {

// The searcher keeps iterators into expression_, so that member must be initialised first and
// never move.
ExpressionScan::ExpressionScan(std::string expression)
    : expression_(std::move(expression)), searcher_(expression_.begin(), expression_.end()) {}

std::size_t ExpressionScan::find(std::string_view line, std::size_t from) const {
  if (from > line.size() || line.size() - from < expression_.size()) return std::string_view::npos;
  const auto [first, last] = searcher_(line.begin() + from, line.end());
  // An empty expression matches with first equal to last, so equality alone is no miss.
  if (first == last && !expression_.empty()) return std::string_view::npos;
  return static_cast<std::size_t>(first - line.begin());
}

void ExpressionScan::throwEmptyExpression() { throw toolkit::Error("Empty expression"); }

}  // namespace quillet

#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace quillet {

// What a search answers after the actions of a hit.
enum class AfterHit { kContinue, kStop };

// Finds an expression in the lines of a view: in each line every occurrence,
// left to right, never overlapping (after a hit the scan goes on right after
// it). A match never runs across a line break, so nothing carries from one
// line (or one file) into the next. The comparison is exact: callers
// upper-case both sides.
class ExpressionScan {
 public:
  explicit ExpressionScan(std::string expression);
  ExpressionScan(const ExpressionScan&) = delete;
  ExpressionScan& operator=(const ExpressionScan&) = delete;

  const std::string& expression() const { return expression_; }

  // Runs onHit(position of the hit's first byte) for each occurrence in the
  // line until it answers kStop, and returns the last answer (kContinue when
  // nothing was found). Throws toolkit::Error when the expression is empty
  // and the line holds a character: that is where the scan would test the
  // expression's first character.
  template <typename OnHit>
  AfterHit scanLine(std::string_view line, OnHit&& onHit) const {
    if (line.empty()) return AfterHit::kContinue;
    if (expression_.empty()) throwEmptyExpression();
    for (std::size_t from = 0;;) {
      const std::size_t position = find(line, from);
      if (position == std::string_view::npos) return AfterHit::kContinue;
      if (onHit(position) == AfterHit::kStop) return AfterHit::kStop;
      from = position + expression_.size();
    }
  }

  // The first occurrence in the line at or after from; npos when none.
  std::size_t find(std::string_view line, std::size_t from) const;

 private:
  [[noreturn]] static void throwEmptyExpression();

  const std::string expression_;
  const std::boyer_moore_horspool_searcher<std::string::const_iterator> searcher_;
};

}  // namespace quillet

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "quillet/core/expression_scan.h"
#include "quillet/core/text_view.h"

namespace quillet {

// A hit in a view's text: its bytes and the line it lies in.
struct FoundHit {
  std::size_t position;
  std::size_t length;
  TextLine line;
};

// Finds the hits of the folder-wide search in a view's stored text (lines
// separated by LF, letters read upper-cased) one after the other, each
// found after the one before it, counting the lines on the way. It keeps no
// hold of the text, so that it may be handed on with the text to whoever
// goes on: the same text is passed to every call.
class HitFinder {
 public:
  // The next hit, or nothing once the text holds no more. Throws
  // EmptyExpression as ExpressionScan::find does.
  std::optional<FoundHit> next(const ExpressionScan& scan, std::string_view text);

 private:
  std::size_t from_ = 0;
  TextLine line_{0, 0, 0};
  ExpressionScan::Cursor cursor_;
};

}  // namespace quillet

#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "quillet/core/expression_scan.h"
#include "quillet/core/text_reading.h"
#include "quillet/core/text_view.h"

namespace quillet {

// A hit as the folder-wide search reports it: where it begins in the text,
// and its line.
struct FoundHit {
  std::size_t position;
  TextLine line;
};

// The hits found while a text was read: the first ones, as many as a small
// bound lets memory hold, and where the search goes on when there are more.
struct FoundHits {
  static constexpr std::size_t kMost = 4096;
  std::vector<FoundHit> first;
  // Set once `first` is full: the search for more begins there.
  std::optional<std::size_t> moreFrom;
};

// Finds every occurrence of an expression in a text, with its line, while
// the text is read: each piece is searched while it is still in the cache,
// instead of the whole text again from memory once it is read; lines are
// counted only up to the hits, so a text without any is never counted. The
// hits are those that ExpressionScan::find gives, one after the other, each
// with the line that TextView::lineHolding gives, up to FoundHits::kMost of
// them. For the expressions whose spelling is the same in every line (see
// follows()).
class HitsWhileReading final : public PieceWatcher {
 public:
  HitsWhileReading(const ExpressionScan& scan, TextLetters letters);

  // Whether the expression is found by its bytes alone, wherever it is: a
  // non-empty one of ASCII without a line break.
  static bool follows(const ExpressionScan& scan);

  void grown(std::string_view text, std::size_t pieceStart) override;
  void ended(std::string_view text) override;

  // The hits, once the text has ended; they can be taken away.
  FoundHits& hits() { return hits_; }

 private:
  // Looks for the end of the waiting hits' line before `to`.
  void seekLineEnd(std::string_view text, std::size_t to);
  // Counts the lines up to `position`, giving the line end to hits that
  // wait for one.
  void countLinesTo(std::string_view text, std::size_t position);

  const ExpressionScan& scan_;
  const TextLetters letters_;
  FoundHits hits_;
  std::size_t searchFrom_ = 0;
  // The text before counted_ holds lineIndex_ line breaks; the line there
  // begins at lineStart_. Hits from waitingForEnd_ on lack their line's end,
  // and no break follows them before endSoughtTo_ (when it is past counted_).
  std::size_t counted_ = 0;
  std::size_t lineIndex_ = 0;
  std::size_t lineStart_ = 0;
  std::size_t waitingForEnd_ = 0;
  std::size_t endSoughtTo_ = 0;
};

}  // namespace quillet

#include "quillet/core/hits_while_reading.h"

#include <algorithm>
#include <cstring>

#include "quillet/core/byte_count.h"

namespace quillet {

HitsWhileReading::HitsWhileReading(const ExpressionScan& scan, TextLetters letters)
    : scan_(scan), letters_(letters) {}

bool HitsWhileReading::follows(const ExpressionScan& scan) {
  const std::string& expression = scan.expression();
  if (expression.empty()) return false;
  for (const char byte : expression) {
    if (static_cast<unsigned char>(byte) >= 0x80 || byte == '\n' || byte == '\r') return false;
  }
  return true;
}

void HitsWhileReading::seekLineEnd(std::string_view text, std::size_t to) {
  std::vector<FoundHit>& hits = hits_.first;
  if (waitingForEnd_ == hits.size()) return;
  // Before endSoughtTo_ there is no break after the waiting hits.
  const std::size_t from = std::max(counted_, endSoughtTo_);
  if (from >= to) return;
  // The first break from here ends the line of every hit still waiting.
  if (const void* lineBreak = std::memchr(text.data() + from, '\n', to - from)) {
    const auto end = static_cast<std::size_t>(static_cast<const char*>(lineBreak) - text.data());
    for (; waitingForEnd_ < hits.size(); ++waitingForEnd_) hits[waitingForEnd_].line.end = end;
    endSoughtTo_ = 0;
  } else {
    endSoughtTo_ = to;
  }
}

void HitsWhileReading::countLinesTo(std::string_view text, std::size_t position) {
  if (position <= counted_) return;
  seekLineEnd(text, position);
  const char* const from = text.data() + counted_;
  if (const std::size_t breaks = countByte(std::string_view(from, position - counted_), '\n');
      breaks > 0) {
    lineIndex_ += breaks;
    lineStart_ = text.rfind('\n', position - 1) + 1;
  }
  counted_ = position;
}

// Lines are counted only up to a hit: a text without one is never counted.
void HitsWhileReading::grown(std::string_view text, std::size_t /*pieceStart*/) {
  std::vector<FoundHit>& hits = hits_.first;
  if (!hits_.moreFrom) {
    const std::size_t length = scan_.expression().size();
    for (auto hit = scan_.find(text, searchFrom_, letters_); hit;
         hit = scan_.find(text, searchFrom_, letters_)) {
      if (hits.size() == FoundHits::kMost) {
        hits_.moreFrom = searchFrom_;
        break;
      }
      countLinesTo(text, hit->position);
      hits.push_back({hit->position, {lineIndex_, lineStart_, text.size()}});
      searchFrom_ = hit->position + length;
    }
    // No occurrence begins before the last length - 1 bytes: the next piece
    // may complete one there.
    if (!hits_.moreFrom && text.size() >= length) {
      searchFrom_ = std::max(searchFrom_, text.size() - length + 1);
    }
  }
  seekLineEnd(text, text.size());
}

void HitsWhileReading::ended(std::string_view text) {
  std::vector<FoundHit>& hits = hits_.first;
  for (; waitingForEnd_ < hits.size(); ++waitingForEnd_)
    hits[waitingForEnd_].line.end = text.size();
}

}  // namespace quillet

/*
 * Splits a line into pieces at multiples of kPieceBytes, moved up to character boundaries, and
 * shows them side by side on one row. x_ is a running sum of piece widths that only grows at its
 * end, and lookups by x or by piece extend it first as far as they need. Layouts are made on
 * demand in pieces_, and draw() drops those out of view once too many are kept. A byte position is
 * turned into a piece, then a character index in it, then an x; positionAt() goes the other way.
 */
#include "toolkit/widgets/text_view/unwrapped_line.h"

#include <QPainter>
#include <algorithm>

#include "toolkit/widgets/text_view/character_widths.h"

namespace toolkit {
namespace {

// Laid-out pieces kept beyond those just drawn.
constexpr std::size_t kKeptPieces = 16;

}  // namespace

UnwrappedLine::UnwrappedLine(std::string_view line, const MemoLook& look, CharacterWidths& widths)
    : MemoLineLayout(line, look), widths_(widths) {
  // Rounds up, so 8193 bytes give two pieces, and an empty line still gets one. The loop below
  // then drops end pieces whose start, once moved to a character boundary, reaches the line's end
  // and would leave them empty.
  pieceCount_ = std::max<std::size_t>(1, (line.size() + kPieceBytes - 1) / kPieceBytes);
  while (pieceCount_ > 1 && pieceFirst(pieceCount_ - 1) >= line.size()) --pieceCount_;
}

std::size_t UnwrappedLine::pieceFirst(std::size_t piece) const {
  return piece == 0 ? 0 : decoding_.ceilBoundary(piece * kPieceBytes);
}

std::size_t UnwrappedLine::pieceEnd(std::size_t piece) const {
  return piece + 1 < pieceCount_ ? pieceFirst(piece + 1) : decoding_.size();
}

std::size_t UnwrappedLine::pieceOf(std::size_t position) const {
  std::size_t piece = std::min(position / kPieceBytes, pieceCount_ - 1);
  // A character lying across a cut moves the start of the piece up. If piece 1 starts at byte
  // 8194, position 8193 divides to 1 but belongs to piece 0.
  if (piece > 0 && position < pieceFirst(piece)) --piece;
  return piece;
}

// The reference outlasts later insertions, since a map does not move its entries; the clean-up at
// the end of draw() is what ends it.
UnwrappedLine::Piece& UnwrappedLine::laidOut(std::size_t piece) {
  auto found = pieces_.find(piece);
  if (found != pieces_.end()) return found->second;
  Piece made;
  made.stretch = decoding_.decode(pieceFirst(piece), pieceEnd(piece));
  made.layout = makeLayout(made.stretch.text, false);
  return pieces_.emplace(piece, std::move(made)).first->second;
}

void UnwrappedLine::measureNext() {
  // The number of measured pieces is also the index of the next one, so callers check that it is
  // below pieceCount_.
  const std::size_t piece = measured();
  qreal width = 0;
  if (pieceCount_ == 1) {
    // A line laid out whole is measured exactly.
    width = laidOut(0).layout->lineAt(0).naturalTextWidth();
  } else {
    // Only the text is decoded here, so finding where a far piece starts does not lay out the
    // pieces before it.
    width = widths_.width(decoding_.decode(pieceFirst(piece), pieceEnd(piece)).text);
  }
  x_.push_back(x_.back() + width);
}

void UnwrappedLine::measureAll() {
  while (measured() < pieceCount_) measureNext();
}

qreal UnwrappedLine::pieceX(std::size_t piece) {
  while (measured() < piece) measureNext();
  return x_[piece];
}

std::size_t UnwrappedLine::pieceAtX(qreal x) {
  while (measured() < pieceCount_ && x_.back() <= x) measureNext();
  // With x_ = {0, 500, 900} and x = 600, the first start beyond x is at index 2, so piece 1 is
  // meant. An x left of the line gives piece 0, one past its end the last piece.
  const auto after = std::upper_bound(x_.begin(), x_.end(), x);
  const auto piece = static_cast<std::size_t>(std::max<std::ptrdiff_t>(after - x_.begin() - 1, 0));
  return std::min(piece, pieceCount_ - 1);
}

qreal UnwrappedLine::width() {
  if (pieceCount_ == 1) {
    if (measured() == 0) measureNext();
    return x_.back();
  }
  if (widthKnown()) return x_.back();
  // The rest at the rate measured so far.
  const std::size_t measuredBytes = pieceFirst(measured());
  // If 8192 of 20000 bytes measure 40960, the rate is 5 a byte and the estimate 40960 + 5 * 11808
  // = 100000. With nothing measured yet there is no rate to take, so the average width stands in.
  const qreal rate =
      measuredBytes > 0 ? x_.back() / static_cast<qreal>(measuredBytes) : widths_.averageWidth();
  return x_.back() + rate * static_cast<qreal>(decoding_.size() - measuredBytes);
}

// The first piece speaks for the whole row, which is why draw() keeps piece 0 even when it is out
// of view.
qreal UnwrappedLine::rowHeight(int) { return laidOut(0).layout->lineAt(0).height(); }

int UnwrappedLine::charIndex(const Piece& piece, std::size_t position) const {
  if (position >= piece.stretch.end) return static_cast<int>(piece.stretch.text.size());
  return piece.stretch.charIndex(std::max(position, piece.stretch.first));
}

void UnwrappedLine::draw(QPainter& painter, QPointF origin, int, int, const QRectF& clip,
                         const LineDrawing& drawing) {
  const qreal left = clip.left() - origin.x();
  const qreal right = clip.right() - origin.x();
  const std::size_t first = pieceAtX(std::max<qreal>(left, 0));
  std::size_t last = first;
  for (std::size_t piece = first; piece < pieceCount_; ++piece) {
    const qreal x = pieceX(piece);
    // Tested before laidOut(), so that a piece wholly to the right of the clip is not laid out.
    if (piece > first && x > right) break;
    last = piece;
    Piece& shown = laidOut(piece);
    const QPointF position(origin.x() + x, origin.y());
    const bool lastPiece = piece + 1 == pieceCount_;
    const int length = static_cast<int>(shown.stretch.text.size());
    shown.layout->draw(&painter, position,
                       selectionRanges(shown.stretch, length, length, lastPiece, drawing), clip);
    // pieceOf() gives a position to one piece only, so a caret at a cut is drawn once, at the
    // start of the later piece, and a caret at the line's end falls to the last.
    if (drawing.caret && pieceOf(*drawing.caret) == piece) {
      shown.layout->drawCursor(&painter, position, charIndex(shown, *drawing.caret), 1);
    }
  }
  ++look_.work->paintedRows;
  if (pieces_.size() > kKeptPieces) {
    std::erase_if(pieces_, [&](const auto& entry) {
      return entry.first != 0 && (entry.first < first || entry.first > last);
    });
  }
}

std::size_t UnwrappedLine::positionAt(int, qreal x) {
  if (x <= 0) return 0;
  const std::size_t piece = pieceAtX(x);
  const qreal pieceLeft = pieceX(piece);
  const Piece& shown = laidOut(piece);
  const int index = shown.layout->lineAt(0).xToCursor(x - pieceLeft);
  // The index after the last character maps to the stretch's end, which is also where the next
  // piece starts.
  if (index >= shown.stretch.text.size()) return shown.stretch.end;
  return shown.stretch.byteOffset(index);
}

MemoLineLayout::Point UnwrappedLine::pointOf(std::size_t position) {
  const std::size_t piece = pieceOf(position);
  const qreal pieceLeft = pieceX(piece);
  const Piece& shown = laidOut(piece);
  return Point{0, pieceLeft + shown.layout->lineAt(0).cursorToX(charIndex(shown, position))};
}

}  // namespace toolkit
